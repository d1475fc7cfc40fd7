#!/usr/bin/env bash
# GRAPH of one series of 10^6 entries, whole process, several runs: the
# medians of the data alone, of GRAPH without a PLOT file, and of GRAPH
# with PLOT open (its stream of about 6 MB built and written), and the
# differences. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. bench/peers/timing.sh
peer_setup 7
ROWS="${ROWS:-1000000}"

data="ALLOCATE $ROWS
SET x = SIN(t/1000)"
printf '%s\n' "$data" > "$work/data.zpf"
printf '%s\nGRAPH 1\n# x\n' "$data" > "$work/graph.zpf"
printf '%s\nOPEN PLOT %s/g.zgf\nGRAPH 1\n# x\n' "$data" "$work" > "$work/plot.zpf"

: > "$work/d"; : > "$work/g"; : > "$work/p"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/data.zpf" >> "$work/d"
  seconds "$ZOLT" -RUN "$work/graph.zpf" >> "$work/g"
  rm -f "$work/g.zgf"
  seconds "$ZOLT" -RUN "$work/plot.zpf" >> "$work/p"
done
size=$(stat -c %s "$work/g.zgf")
d=$(median < "$work/d"); g=$(median < "$work/g"); p=$(median < "$work/p")
printf 'GRAPH of %s entries, whole process: data alone %.3f s; GRAPH %.3f s (+%.1f ms); with PLOT open %.3f s (+%.1f ms, %s bytes written)\n' \
  "$ROWS" "$d" "$g" "$(echo "($g - $d) * 1000" | bc -l)" "$p" "$(echo "($p - $d) * 1000" | bc -l)" "$size"
