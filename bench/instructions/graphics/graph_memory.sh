#!/usr/bin/env bash
# Peak resident memory of a batch run drawing 10 and then 3000 graphs of
# 1000 entries each into one PLOT file: finished graphs are released, so
# the two peaks should be about the same. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. bench/peers/timing.sh
peer_setup 1
for n in 10 3000; do
  printf 'ALLOCATE 1000\nSET x = t\nOPEN PLOT %s/g%s.zgf\nDO i = 1, %s\nGRAPH 1\n# x\nEND DO\n' "$work" "$n" "$n" > "$work/m$n.zpf"
  printf '%s graphs: peak %s KiB, PLOT file %s bytes\n' "$n" "$(peak_kb "$ZOLT" -RUN "$work/m$n.zpf")" \
    "$(stat -c %s "$work/g$n.zgf")"
done
