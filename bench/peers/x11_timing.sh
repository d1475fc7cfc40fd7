#!/usr/bin/env bash
# 1,000 X11 runs (trading day and Easter, no printing) on a 20-year monthly
# series inside a DO loop, whole process: the time of the loop is a run with
# the loop less a run without it (medians of several runs). The goal is
# under 1.5 s. No packaged peer does X11; not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
data='CALENDAR(M) 1990:1
ALLOCATE 2009:12
SEED 3
SET y = (100+0.1*T)*(1+0.1*SIN(2*3.141592653589793*T/12))*(1+0.005*%RAN(1.0))'
{ echo "$data"; } > "$work/none.zpf"
{ echo "$data"; echo "DO i = 1,1000"; echo "X11(TRADEDAY=COMPUTE,EASTER=8) y / adj fac"; echo "END DO"; } > "$work/loop.zpf"
: > "$work/n"; : > "$work/l"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/n"
  seconds "$ZOLT" -RUN "$work/loop.zpf" >> "$work/l"
done
printf 'X11 x 1000 in a DO loop, 20 years monthly: %.3f s\n' \
  "$(echo "$(median < "$work/l") - $(median < "$work/n")" | bc -l)"
