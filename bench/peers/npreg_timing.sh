#!/usr/bin/env bash
# NPREG on 100,000 points with a 100-point grid, for the default kernel
# (EPA), the Gaussian one, LOWESS and the nearest neighbours: the time of
# one NPREG is a run with eleven less a run with one, divided by ten
# (medians of several runs). The goal is under 100 ms. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
data='ALLOCATE 100000
SET x = %RAN(1.0)
SET y = x*x*x - x + %RAN(0.3)'
for kind in "TYPE=EPA" "TYPE=GAU" "METHOD=LOWESS" "METHOD=NN"; do
  { echo "$data"; echo "NPREG($kind) y x / grid fit"; } > "$work/one.zpf"
  { echo "$data"; for _ in $(seq 11); do echo "NPREG($kind) y x / grid fit"; done; } > "$work/many.zpf"
  : > "$work/o"; : > "$work/m"
  for _ in $(seq "$RUNS"); do
    seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
    seconds "$ZOLT" -RUN "$work/many.zpf" >> "$work/m"
  done
  printf 'NPREG(%s), 10^5 points, 100 grid points: %.1f ms\n' "$kind" \
    "$(echo "($(median < "$work/m") - $(median < "$work/o")) / 10 * 1000" | bc -l)"
done
