#!/usr/bin/env bash
# Start-up, a compiled loop, series formulas over 10^6 entries and 10^7
# normal draws, run whole-process by zoltv9_pro, gretl and python3 with
# numpy on the same jobs, several times in turn; prints the median times
# and their ratios. Then the entries a second of one SET, of SETs that read
# their own target (at T and as a recursion), and SET through a FRML
# against the same formula written in SET. Installs gretl and numpy
# when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl
need_python python3-numpy

# --- the jobs, in the three languages ---
: > "$work/empty.zpf"
echo '# nothing' > "$work/empty.inp"
echo 'pass' > "$work/empty.py"

cat > "$work/loop.zpf" <<'ZPF'
COMPUTE s = 0.0
DO i=1,1000000
  COMPUTE s = s + i*0.5
END DO
DISPLAY s
ZPF
cat > "$work/loop.inp" <<'INP'
scalar s = 0
loop i=1..1000000 --quiet
  s += i*0.5
endloop
printf "%g\n", s
INP
cat > "$work/loop.py" <<'PY'
s = 0.0
for i in range(1, 1000001):
    s = s + i * 0.5
print(s)
PY

cat > "$work/series.zpf" <<'ZPF'
ALLOCATE 1000000
SEED 12345
SET x = %RAN(1.0)
SET y = x*x + 2*x{1}
COMPUTE s = %SUM(y)
DISPLAY s
ZPF
cat > "$work/series.inp" <<'INP'
nulldata 1000000 --preserve
set seed 12345
series x = normal()
series y = x*x + 2*x(-1)
scalar s = sum(y)
printf "%g\n", s
INP
cat > "$work/series.py" <<'PY'
import numpy as np
x = np.random.default_rng(12345).standard_normal(1000000)
y = x * x + 2 * np.concatenate(([np.nan], x[:-1]))
print(np.nansum(y))
PY

cat > "$work/draws.zpf" <<'ZPF'
SEED 12345
DECLARE VECTOR v(10000000)
COMPUTE v = %RAN(1.0)
DISPLAY v(1)
ZPF
cat > "$work/draws.inp" <<'INP'
set seed 12345
matrix v = mnormal(10000000, 1)
printf "%g\n", v[1]
INP
cat > "$work/draws.py" <<'PY'
import numpy as np
v = np.random.default_rng(12345).standard_normal(10000000)
print(v[0])
PY
# The draws' share: the same program without them.
printf 'SEED 12345\nDECLARE VECTOR v(10000000)\nCOMPUTE v = 0.0\nDISPLAY v(1)\n' > "$work/nodraws.zpf"

# One SET over 10^6 entries, 50 times; the same program without the loop.
common='ALLOCATE 1000000\nSEED 12345\nSET x = %%RAN(1.0)\nCOMPUTE b0 = 0.5, b1 = 2.0, b2 = -1.5\nFRML f = b0 + b1*x + b2*x{1}\n'
printf "${common}DO i=1,50\n  SET y = x*x + 2*x{1}\nEND DO\n" > "$work/sets.zpf"
printf "${common}DO i=1,50\n  SET y = b0 + b1*x + b2*x{1}\nEND DO\n" > "$work/setlinear.zpf"
printf "${common}DO i=1,50\n  SET y = f\nEND DO\n" > "$work/setfrml.zpf"
printf "${common}" > "$work/setbase.zpf"
# SETs that read their own target: at T (by blocks) and through its lag (a
# recursion), 50 passes each, after y = x.
printf "${common}SET y = x\nDO i=1,50\n  SET y = y + x\nEND DO\n" > "$work/setown.zpf"
printf "${common}SET y = x\nDO i=1,50\n  SET y = y*0.5\nEND DO\n" > "$work/setscale.zpf"
printf "${common}SET y = x\nDO i=1,50\n  SET y 2 1000000 = 0.6*y{1} + x\nEND DO\n" > "$work/setrecursion.zpf"
printf "${common}SET y = x\n" > "$work/setownbase.zpf"


jobs="empty loop series draws"
for j in $jobs; do : > "$work/$j.z"; : > "$work/$j.g"; : > "$work/$j.p"; done
own="setown setscale setrecursion setownbase"
for f in nodraws sets setlinear setfrml setbase $own; do : > "$work/$f.t"; done
for _ in $(seq "$RUNS"); do
  for j in $jobs; do
    seconds "$ZOLT" -RUN "$work/$j.zpf" >> "$work/$j.z"
    seconds gretlcli -b "$work/$j.inp" >> "$work/$j.g"
    seconds "$PY" "$work/$j.py" >> "$work/$j.p"
  done
  for f in nodraws sets setlinear setfrml setbase $own; do seconds "$ZOLT" -RUN "$work/$f.zpf" >> "$work/$f.t"; done
done
for j in $jobs; do
  z=$(median < "$work/$j.z"); g=$(median < "$work/$j.g"); p=$(median < "$work/$j.p")
  printf '%-7s whole process: zoltv9_pro %.3f s, gretl %.3f s, python/numpy %.3f s; ratio to gretl %.2f, to python %.2f\n' \
    "$j" "$z" "$g" "$p" "$(echo "$z / $g" | bc -l)" "$(echo "$z / $p" | bc -l)"
done
d=$(median < "$work/draws.z"); n=$(median < "$work/nodraws.t")
printf '10^7 normal draws alone: %.3f s\n' "$(echo "$d - $n" | bc -l)"
b=$(median < "$work/setbase.t"); s=$(median < "$work/sets.t")
l=$(median < "$work/setlinear.t"); f=$(median < "$work/setfrml.t")
printf 'SET y = x*x + 2*x{1}: %.0f million entries a second\n' "$(echo "50 / ($s - $b)" | bc -l)"
printf 'SET y = f against the formula in SET: %.2f times\n' "$(echo "($f - $b) / ($l - $b)" | bc -l)"
o=$(median < "$work/setownbase.t")
for f in setown:'SET y = y + x' setscale:'SET y = y*0.5' setrecursion:'SET y 2 1000000 = 0.6*y{1} + x'; do
  printf '%s: %.0f million entries a second\n' "${f#*:}" "$(echo "50 / ($(median < "$work/${f%%:*}.t") - $o)" | bc -l)"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (the in-process figures: build/bench/bench_instructions_transforms --benchmark_filter=Set)"
