#!/usr/bin/env bash
# STWISE with 50 candidates on 10,000 entries (five of them matter): the
# time of one STWISE is a run with eleven less a run with one, divided by
# ten (medians of several runs). The goal is under 100 ms: one pass of
# cross products, then sweeps of a 51 x 51 matrix only. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
{
  echo 'ALLOCATE 10000'
  echo 'SEED 2718'
  echo 'DECLARE VECTOR[SERIES] xs(50)'
  echo 'DO j=1,50'
  echo '  SET xs(j) = %RAN(1.0)'
  echo 'END DO j'
  echo 'SET y = 1 + xs(1) + 0.5*xs(7) - 0.3*xs(20) + 0.2*xs(33) + 0.1*xs(50) + %RAN(1.0)'
} > "$work/data.zpf"
step='STWISE(NOPRINT) y
# CONSTANT xs'
{ cat "$work/data.zpf"; echo "$step"; } > "$work/one.zpf"
{ cat "$work/data.zpf"; for _ in $(seq 11); do echo "$step"; done; } > "$work/many.zpf"
: > "$work/o"; : > "$work/m"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
  seconds "$ZOLT" -RUN "$work/many.zpf" >> "$work/m"
done
printf 'STWISE, 50 candidates, 10^4 entries: %.1f ms\n' \
  "$(echo "($(median < "$work/m") - $(median < "$work/o")) / 10 * 1000" | bc -l)"
