#!/usr/bin/env bash
# LINREG with the quadratic-spectral window, whose lags span the range, on
# 10^5 entries of ten normal regressors and a constant, whole process,
# several runs; prints the median against a plain LINREG of the same data
# and the HAC part alone (the difference). Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
ROWS="${ROWS:-100000}"

{ regression_data "$ROWS"; echo 'LINREG(LAGS=8,LWINDOW=QUADRATIC) y'; echo "$regression_card"; } > "$work/qua.zpf"
{ regression_data "$ROWS"; echo 'LINREG(NOPRINT) y'; echo "$regression_card"; } > "$work/plain.zpf"

: > "$work/q"; : > "$work/p"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/qua.zpf" >> "$work/q"
  seconds "$ZOLT" -RUN "$work/plain.zpf" >> "$work/p"
done
grep -m1 'Quadratic Spectral Standard Errors' "$work/qua.out" || true
q=$(median < "$work/q"); p=$(median < "$work/p")
printf 'LINREG(LWI=QUA), %s x 11, whole process: %.3f s; plain LINREG %.3f s; HAC part %.3f s\n' "$ROWS" "$q" "$p" \
  "$(echo "$q - $p" | bc -l)"
