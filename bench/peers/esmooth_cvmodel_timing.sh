#!/usr/bin/env bash
# ESMOOTH(TREND=SELECT,SEASONAL=SELECT) on 10,000 quarterly values (goal
# under 0.3 s) and CVMODEL of a lower-triangular B with 21 free parameters
# on a 6 x 6 covariance matrix (goal under 50 ms). No peer on this machine
# fits these models, so the goals are absolute: the time of one run is a
# run with eleven less a run with one, divided by ten (medians of several
# runs). Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5

time_statement "ESMOOTH(TREND=SELECT,SEASONAL=SELECT), 10,000 quarterly values" \
'CALENDAR(Q) 1000:1
ALLOCATE 10000
SET y = 100 + 0.05*T + 5*%IF(%PERIOD(T)==1,1.0,%IF(%PERIOD(T)==3,-1.0,0.0)) + %RAN(1.0)' \
'ESMOOTH(TREND=SELECT,SEASONAL=SELECT,NOPRINT) y'

# sigma(i,j) = 0.5^|i-j| + (i==j); B lower triangular from the identity.
sigma="||"
params=""
cells="||"
for i in 1 2 3 4 5 6; do
  row=""
  brow=""
  for j in $(seq 6); do
    if [ "$j" -le "$i" ]; then
      row+="$(echo "0.5^($i-$j) + ($i==$j)" | bc -l),"
      brow+="b$i$j,"
      params+=" b$i$j"
    else
      brow+="0.0,"
    fi
  done
  sigma+="${row%,}|"
  cells+="${brow%,}|"
done
sigma="${sigma%|}||"
cells="${cells%|}||"
start=""
for i in 1 2 3 4 5 6; do start+="b$i$i = 1.0, "; done
time_statement "CVMODEL, 6 x 6 covariance, 21 free parameters" \
"COMPUTE s = $sigma
NONLIN$params" \
"COMPUTE ${start%, }
CVMODEL(B=$cells,DMATRIX=IDENTITY,OBS=500,NOPRINT) s"
