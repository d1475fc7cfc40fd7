#!/usr/bin/env bash
# Integer draws of a bootstrap of 1,000 rows (bench_numerics): read from
# the block made ahead, the same with the block made afresh each call, and
# a generator step a draw as before; pinned to one core ($CORE), the three
# in turn $RUNS times, medians of the rates by CPU time (the machine may be
# shared). Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/peers/timing.sh
RUNS="${RUNS:-7}"
CORE="${CORE:-2}"
BENCH=build/bench/bench_numerics
build_when_missing "$BENCH"
make_workdir
names=(DrawIntegersStepEach DrawIntegers DrawIntegersAfterAStep)
for name in "${names[@]}"; do : > "$work/$name"; done
for _ in $(seq "$RUNS"); do
  for name in "${names[@]}"; do
    # CSV rows: name, iterations, real and CPU time, unit, bytes and items a second, ...
    taskset -c "$CORE" "$BENCH" --benchmark_filter="^BM_${name}\$" --benchmark_format=csv 2>/dev/null |
      awk -F, -v row="\"BM_${name}\"" '$1 == row {print $7}' >> "$work/$name"
  done
done
for name in "${names[@]}"; do
  median < "$work/$name" | awk -v name="$name" -v runs="$RUNS" \
    '{printf "%-24s %7.1f M draws/s  %6.2f ns a draw  (median of %d)\n", name, $1 / 1e6, 1e9 / $1, runs}'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
