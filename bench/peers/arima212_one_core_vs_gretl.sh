#!/usr/bin/env bash
# ARIMA(2,1,2) by exact maximum likelihood: zoltv9_pro's
# BOXJENK(AR=2,MA=2,DIFFS=1,MAXL) against gretl's `arima 2 1 2 ; y --nc`
# on the same simulated series read from a CSV file, at 10^5 and 10^6
# entries (SIZES overrides). Whole processes, both pinned to one core
# (CORE, default 0) and run in turn, RUNS rounds (default 5): the medians
# of their CPU seconds and their ratio, with the median wall seconds of
# the same programs on every core beside them. Checks that both reached
# the same optimum: the log likelihoods agree to 1e-8 of their size (gretl
# stops its search a little sooner) and the coefficients to 1e-3. The
# goal: at most 0.6 of gretl's time on one core. Installs gretl when
# missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
SIZES="${SIZES:-100000 1000000}"
CORES="${CORE:-0}"
absolute_zolt
cd "$work"

show_load
for rows in $SIZES; do
  "$PY" - "$rows" <<'PY'
import sys
import numpy as np
n = int(sys.argv[1])
rng = np.random.default_rng(31)
a = rng.standard_normal(n + 200)
w = np.zeros(n + 200)
for t in range(2, n + 200):
    w[t] = 0.5 * w[t - 1] - 0.3 * w[t - 2] + a[t] + 0.4 * a[t - 1] + 0.2 * a[t - 2]
np.savetxt("arima.csv", np.cumsum(w[200:]), header="y", comments="", fmt="%.10g")
PY
  printf 'ALLOCATE %s\nOPEN DATA arima.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s y\nBOXJENK(AR=2,MA=2,DIFFS=1,MAXL,NOPRINT) y\n%s\n' \
    "$rows" "$rows" 'DISPLAY *.########## %LOGL %BETA' > zarima.zpf
  printf 'open "%s/arima.csv" --quiet\narima 2 1 2 ; y --nc --quiet\n%s\n' "$work" \
    'printf "%.10f %.10f %.10f %.10f %.10f\n", $lnl, $coeff[1], $coeff[2], $coeff[3], $coeff[4]' > garima.inp
  one_core_and_every_core "'$ZOLT' -RUN zarima.zpf" "gretlcli -b garima.inp"
  read -r -a z <<< "$(grep -E '^ *-?[0-9]' zarima.out | tail -n 1)"
  read -r -a g <<< "$(gretlcli -b garima.inp | grep -E '^-?[0-9]' | tail -n 1)"
  for k in 0 1 2 3 4; do
    tolerance=0.001
    [ "$k" = 0 ] && tolerance=0.00000001
    same=$(echo "d = ${z[$k]} - (${g[$k]}); if (d < 0) d = -d; s = ${g[$k]}; if (s < 0) s = -s; if (s < 1) s = 1; d <= $tolerance * s" | bc -l)
    [ "$same" = 1 ] || { echo "ARIMA at $rows: value $k differs: zoltv9_pro ${z[$k]}, gretl ${g[$k]}" >&2; exit 1; }
  done
  printf 'ARIMA(2,1,2), %s entries: log L zoltv9_pro %s, gretl %s;' \
    "$rows" "${z[0]}" "${g[0]}"
  one_core_and_every_core_ratios
  rm -f arima.csv
done
show_load
