#!/usr/bin/env bash
# The interpreter's own loops against gretl's: a DO loop of 10^6 passes of
# one scalar COMPUTE, and a loop of 10^5 passes that recomputes a 10-entry
# series with SET and sums one entry with a COMPUTE. Whole process, both
# pinned to one core (CORE, default 2), then on every core; medians of RUNS
# (default 5) runs in turn of wall and cpu seconds, with the ratios. Both
# print their sums, which must agree. Prints the load average: the
# machine's other work moves the figures. Installs gretl when missing.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
CORE="${CORE:-2}"
absolute_zolt
cd "$work"

cat > scalar.zpf <<'ZPF'
COMPUTE s = 0.0
DO i=1,1000000
  COMPUTE s = s + i*0.5
END DO
DISPLAY *.# s
ZPF
cat > scalar.inp <<'INP'
scalar s = 0
loop i=1..1000000 --quiet
  s = s + i*0.5
endloop
printf "%.1f\n", s
INP
cat > sets.zpf <<'ZPF'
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
cat > sets.inp <<'INP'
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

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for job in scalar sets; do
  "$ZOLT" -RUN $job.zpf >/dev/null
  z=$(tail -n 1 $job.out)
  g=$(gretlcli -b $job.inp | grep -E '^-?[0-9]' | tail -n 1)
  echo "$job: zoltv9_pro $z, gretl $g"
  [ "$z" = "$g" ] || { echo "the two programs disagree"; exit 1; }
done
for cores in "$CORE" "$(all_cores)"; do
  CORES=$cores
  pinned_pair "scalar COMPUTE loop (10^6) on cores $cores" scalar.zpf scalar.inp
  pinned_pair "SET and COMPUTE loop (10^5) on cores $cores" sets.zpf sets.inp
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
