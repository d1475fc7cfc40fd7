#!/usr/bin/env bash
# The cost of one pass of an instruction with no fields (SMPL) inside a
# compiled loop: a program of 10^6 such passes against the same program
# with none, whole process, several times in turn. The loops against
# gretl's are in scalar_loops_vs_gretl.sh. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup

# The same program with no loop, and a loop of 10^6 passes of SMPL alone.
printf 'ALLOCATE 10\nSMPL\n' > "$work/none.zpf"
printf 'ALLOCATE 10\nDO i=1,1000000\n  SMPL\nEND DO\n' > "$work/empty.zpf"

: > "$work/n"; : > "$work/e"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/n"
  seconds "$ZOLT" -RUN "$work/empty.zpf" >> "$work/e"
done
n=$(median < "$work/n"); e=$(median < "$work/e")
printf 'start-up and a 2-line program: %.3f s\n' "$n"
printf 'SMPL with no fields inside a loop: %.0f ns a pass\n' "$(echo "($e - $n) * 1000" | bc -l)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (in-process: build/bench/bench_instructions_transforms --benchmark_filter=LoopOfShortSets)"
