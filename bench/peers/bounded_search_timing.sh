#!/usr/bin/env bash
# What ending a search under NONLIN bounds at its optimum costs: MAXIMIZE by
# BFGS on the normal likelihood of 10^5 drawn entries whose intercept and
# slope are correlated (x around 40), with a bound on the slope that binds
# (b<=0.5), one that does not (b<=0.9) and none; and DLM's local level of
# the Nile with both variances bounded (the level's binds at 0) and
# without bounds. Whole processes pinned to the cores in CORES (default 1)
# by taskset, RUNS rounds (default 7), every program once a round; prints
# the median wall and CPU seconds of each, and the ratios of a bounded
# search that ends where the unbounded one does (b<=0.9) to the unbounded
# one. With ZOLT_BEFORE (a build without that end) each program is also run
# by it and the after / before ratios printed. Each run's estimates and log
# likelihood are shown, so that both compute the same thing. The goal: the
# end costs at most 30%. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
CORES="${CORES:-1}"
BEFORE="${ZOLT_BEFORE:-}"
need_python python3-numpy

"$PY" - "$work" <<'PY'
import sys
import numpy as np
d = sys.argv[1]
rs = np.random.RandomState(21)
x = 40.0 + 4.0 * rs.standard_normal(100000)
y = 3.0 + 0.7 * x + 2.0 * rs.standard_normal(100000)
np.savetxt(d + '/v.csv', np.column_stack([y, x]), delimiter=',', header='y,x', comments='', fmt='%.17g')
PY
grep -v '^#' tests/instructions/timeseries/data/nile.csv > "$work/nile.csv"

valley="ALLOCATE 100000
OPEN DATA $work/v.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 y x
FRML logl = -0.5*log(2*%PI) - log(s) - 0.5*((y - a - b*x)/s)**2
COMPUTE a = 0.0, b = 0.0, s = 1.0"
for case in "binding b<=0.5" "slack b<=0.9" "free"; do
  name=${case%% *}
  bounds=${case#"$name"}
  printf '%s\nNONLIN a b s%s\n%s\nMAXIMIZE(METHOD=BFGS,NOPRINT) logl\nDISPLAY %%ITERS *.######## a b s %%LOGL\n' \
    "$(echo "$valley" | head -n 3)" "$bounds" "$(echo "$valley" | tail -n 2)" > "$work/$name.zpf"
done
nile="CALENDAR(A) 1871
ALLOCATE 1970:1
OPEN DATA $work/nile.csv
DATA(FORMAT=CDF,ORG=COL) 1871:1 1970:1 nile
SET dam = T>=1899:1
COMPUTE sw = 1000.0, sv = 10000.0, beta = 0.0"
dlm='DLM(A=1.0,C=1.0,Y=nile,SW=sw,SV=sv,MU=beta*dam,PRESAMPLE=DIFFUSE,METHOD=BFGS,NOPRINT)'
printf '%s\nNONLIN sw sv beta sw>=0.0 sv>=0.0\n%s\nDISPLAY %%ITERS *.#### sw sv beta %%LOGL\n' "$nile" "$dlm" \
  > "$work/dlm_bounded.zpf"
printf '%s\nNONLIN sw sv beta\n%s\nDISPLAY %%ITERS *.#### sw sv beta %%LOGL\n' "$nile" "$dlm" > "$work/dlm_free.zpf"

programs="binding slack free dlm_bounded dlm_free"
builds=after
[ -n "$BEFORE" ] && builds="before after"
runs=()
for p in $programs; do
  [ -n "$BEFORE" ] && runs+=("$work/$p.before" "'$BEFORE' -RUN '$work/$p.zpf'")
  runs+=("$work/$p.after" "'$ZOLT' -RUN '$work/$p.zpf'")
done
pinned_in_turn "${runs[@]}"
echo "Pinned to cores $CORES, $RUNS rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for p in $programs; do
  for b in $builds; do
    printf '%-12s %-6s wall %6.2f s, CPU %6.2f s\n' "$p" "$b" "$(median_column "$work/$p.$b" 1)" \
      "$(median_column "$work/$p.$b" 2)"
  done
  if [ -n "$BEFORE" ]; then
    printf '%-12s after / before: wall %s, CPU %s\n' "$p" \
      "$(ratio "$(median_column "$work/$p.after" 1)" "$(median_column "$work/$p.before" 1)")" \
      "$(ratio "$(median_column "$work/$p.after" 2)" "$(median_column "$work/$p.before" 2)")"
  fi
  "$ZOLT" -RUN "$work/$p.zpf" >/dev/null 2>&1
  printf '%-12s iterations, estimates and log L: %s\n' '' "$(tail -n 1 "$work/$p.out")"
done
printf 'b<=0.9 (not binding) / no bound: wall %s, CPU %s\n' \
  "$(ratio "$(median_column "$work/slack.after" 1)" "$(median_column "$work/free.after" 1)")" \
  "$(ratio "$(median_column "$work/slack.after" 2)" "$(median_column "$work/free.after" 2)")"
