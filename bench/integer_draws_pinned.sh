#!/usr/bin/env bash
# Integer draws of a bootstrap of 100 and 1,000 rows (bench_numerics): as
# DrawIntegers makes them, the same with no call going on in the last
# one's block, and a generator step a draw as before; pinned to one core
# ($CORE), all six in turn $RUNS times, medians of the rates by CPU time
# (the machine may be shared). Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/peers/timing.sh
RUNS="${RUNS:-7}"
CORE="${CORE:-2}"
BENCH=build/bench/bench_numerics
build_when_missing "$BENCH"
make_workdir
names=()
for rows in 100 1000; do
  for way in StepEach "" AfterAStep; do names+=("DrawIntegers$way/$rows"); done
done
for name in "${names[@]}"; do : > "$work/${name/\//_}"; done
for _ in $(seq "$RUNS"); do
  for name in "${names[@]}"; do
    # CSV rows: name, iterations, real and CPU time, unit, bytes and items a second, ...
    taskset -c "$CORE" "$BENCH" --benchmark_filter="^BM_${name}\$" --benchmark_format=csv 2>/dev/null |
      awk -F, -v row="\"BM_${name}\"" '$1 == row {print $7}' >> "$work/${name/\//_}"
  done
done
for name in "${names[@]}"; do
  median < "$work/${name/\//_}" | awk -v name="$name" -v runs="$RUNS" \
    '{printf "%-28s %7.1f M draws/s  %6.2f ns a draw  (median of %d)\n", name, $1 / 1e6, 1e9 / $1, runs}'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
