#!/usr/bin/env bash
# A loop of 100,000 passes that recomputes a 10-entry series and sums one
# entry, run whole-process by zoltv9_pro and by gretl side by side, several
# times in turn; prints the median times and their ratio. Then the cost of
# one pass of an instruction with no fields (SMPL) inside a compiled loop.
# Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl

cat > "$work/loop.zpf" <<'ZPF'
ALLOCATE 10
SET x = t
SET y = 0.0
COMPUTE s = 0.0
DO i=1,100000
  SET y = x*i + 1.0
  COMPUTE s = s + y(10)
END DO
DISPLAY *.# s
ZPF
cat > "$work/loop.inp" <<'INP'
nulldata 10
series x = index
series y = 0
scalar s = 0
loop i=1..100000 --quiet
  series y = x*i + 1
  s += y[10]
endloop
printf "%.1f\n", s
INP
# The same program with no loop, and a loop of 10^6 passes of SMPL alone.
printf 'ALLOCATE 10\nSMPL\n' > "$work/none.zpf"
printf 'ALLOCATE 10\nDO i=1,1000000\n  SMPL\nEND DO\n' > "$work/empty.zpf"


: > "$work/z"; : > "$work/g"; : > "$work/n"; : > "$work/e"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/loop.zpf" >> "$work/z"
  seconds gretlcli -b "$work/loop.inp" >> "$work/g"
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/n"
  seconds "$ZOLT" -RUN "$work/empty.zpf" >> "$work/e"
done
tail -n 1 "$work/loop.out"
gretlcli -b "$work/loop.inp" | grep -v -i -E 'gretl|^$|done' | tail -n 1
z=$(median < "$work/z"); g=$(median < "$work/g"); n=$(median < "$work/n"); e=$(median < "$work/e")
printf 'loop, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$z" "$g" "$(echo "$z / $g" | bc -l)"
printf 'start-up and a 2-line program: %.3f s\n' "$n"
printf 'SMPL with no fields inside a loop: %.0f ns a pass\n' "$(echo "($e - $n) * 1000" | bc -l)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (in-process: build/bench/bench_instructions_transforms --benchmark_filter=LoopOfShortSets)"
