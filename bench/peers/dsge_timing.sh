#!/usr/bin/env bash
# DSGE of 40 equations with leads and lags (65 states): the Newton steady
# state and the QZ solution (goal under 50 ms). No peer on this machine
# solves such models, so the goal is absolute: the time of one run is a run
# with eleven less a run with one, divided by ten (medians of several runs).
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5

# y_k = 0.1 + 0.5 y_k{1} + 0.25 E y_k{-1} (odd k) + 0.1 y_k{2} (k divisible
# by 8) + 0.05 y_(k+1) + 0.02 exp(y_(k-1){1}): one stable and one unstable
# root per forward-looking equation.
setup='ALLOCATE 10'
frmls=''
names=''
group='GROUP m'
for k in $(seq 40); do
  next=$(( k % 40 + 1 ))
  prev=$(( (k + 38) % 40 + 1 ))
  setup+=$'\n'"SET y$k = 0.0"
  f="FRML f$k y$k = 0.1 + 0.5*y$k{1} + 0.05*y$next + 0.02*EXP(y$prev{1})"
  [ $(( k % 2 )) -eq 1 ] && f+=" + 0.25*y$k{-1}"
  [ $(( k % 8 )) -eq 0 ] && f+=" + 0.1*y$k{2}"
  frmls+=$'\n'"$f"
  group+=" f$k"
  names+=" y$k"
done
setup+="$frmls"$'\n'"$group"$'\n''DECLARE RECTANGULAR a f
DECLARE VECTOR z'

{ echo "$setup"; echo "DSGE(MODEL=m,EXPAND=LINEAR,A=a,F=f,Z=z)$names"; echo 'DISPLAY %ROWS(a) %CONVERGED'; } > "$work/check.zpf"
"$ZOLT" -RUN "$work/check.zpf" >/dev/null
echo "states and convergence: $(tail -n 1 "$work/check.out")"

time_statement "DSGE, 40 equations, steady state and solution" "$setup" "DSGE(MODEL=m,EXPAND=LINEAR,A=a,F=f,Z=z)$names"
