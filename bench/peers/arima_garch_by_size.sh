#!/usr/bin/env bash
# ARIMA and GARCH as the data grow: zoltv9_pro's BOXJENK(AR=1,MA=1,MAXL)
# against gretl's `arima 1 0 1 ; y --nc` (exact maximum likelihood, no
# constant) and GARCH with a constant mean against gretl's
# `garch 1 1 ; r const`, on the same simulated series read from a CSV file,
# at 10^5, 10^6 and 10^7 entries (SIZES overrides). Whole process, each
# pinned to the same two cores (CORES, default 0,1), the programs run in
# turn: medians of 5 runs (3 at 10^7) of wall and cpu seconds and of peak
# memory, with the ratios to gretl. The memory an estimation takes is also
# shown above a run that reads the same file and estimates nothing, in
# bytes per entry. Prints the load average, since the figures depend on
# it. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
SIZES="${SIZES:-100000 1000000 10000000}"
CORES="${CORES:-0,1}"
absolute_zolt
cd "$work"

# report JOB ROWS ZOLT_NAME ZOLT_BASE PEER_NAME PEER_BASE: medians, ratios,
# and each estimation's peak above its data-only run in bytes an entry.
report() {
  local job=$1 rows=$2 z=$3 zb=$4 p=$5 pb=$6
  printf '%s, %s entries: zoltv9_pro wall %.3f s, cpu %.2f s, peak %.0f MiB; gretl %.3f s, %.2f s, %.0f MiB' \
    "$job" "$rows" "$(median_column "$z" 1)" "$(median_column "$z" 2)" "$(echo "$(median_column "$z" 3) / 1024" | bc -l)" \
    "$(median_column "$p" 1)" "$(median_column "$p" 2)" "$(echo "$(median_column "$p" 3) / 1024" | bc -l)"
  printf ' (ratios %s, %s, %s)' "$(ratio "$(median_column "$z" 1)" "$(median_column "$p" 1)")" "$(ratio "$(median_column "$z" 2)" "$(median_column "$p" 2)")" \
    "$(ratio "$(median_column "$z" 3)" "$(median_column "$p" 3)")"
  printf '; above reading the data: zoltv9_pro %.1f, gretl %.1f bytes an entry\n' \
    "$(echo "($(median_column "$z" 3) - $(median_column "$zb" 3)) * 1024 / $rows" | bc -l)" \
    "$(echo "($(median_column "$p" 3) - $(median_column "$pb" 3)) * 1024 / $rows" | bc -l)"
}

show_load
echo 'DISPLAY 1' > empty.zpf
printf 'zoltv9_pro start-up peak: %s KiB\n' "$(peak_kb taskset -c "$CORES" "$ZOLT" -RUN empty.zpf)"
for rows in $SIZES; do
  runs=$RUNS
  [ "$rows" -ge 10000000 ] && runs=3
  "$PY" - "$rows" <<'PY'
import sys
import numpy as np
n = int(sys.argv[1])
rng = np.random.default_rng(23)
# ARMA(1,1): y = 0.6 y{1} + a + 0.3 a{1}.
a = rng.standard_normal(n + 100)
y = np.empty(n + 100)
y[0] = a[0]
for t in range(1, n + 100):
    y[t] = 0.6 * y[t - 1] + a[t] + 0.3 * a[t - 1]
np.savetxt("arma.csv", y[100:], header="y", comments="", fmt="%.10g")
# GARCH(1,1) returns with mean 0.05: h = 0.2 + 0.1 u{1}^2 + 0.85 h{1}.
z = rng.standard_normal(n + 100)
r = np.empty(n + 100)
h, u = 0.2 / 0.05, 0.0
for t in range(n + 100):
    h = 0.2 + 0.1 * u * u + 0.85 * h
    u = np.sqrt(h) * z[t]
    r[t] = 0.05 + u
np.savetxt("garch.csv", r[100:], header="r", comments="", fmt="%.10g")
PY
  printf 'ALLOCATE %s\nOPEN DATA arma.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s y\n' "$rows" "$rows" > zread_arma.zpf
  { cat zread_arma.zpf; echo 'BOXJENK(AR=1,MA=1,MAXL,NOPRINT) y'; echo 'DISPLAY *.######## %BETA(1) %BETA(2) %FUNCVAL %ITERS'; } > zarima.zpf
  printf 'ALLOCATE %s\nOPEN DATA garch.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s r\n' "$rows" "$rows" > zread_garch.zpf
  { cat zread_garch.zpf; echo 'GARCH(NOPRINT) / r'; echo 'DISPLAY *.######## %BETA(1) %BETA(2) %BETA(3) %BETA(4) %LOGL %ITERS'; } > zgarch.zpf
  printf 'open "%s/arma.csv" --quiet\n' "$work" > gread_arma.inp
  { cat gread_arma.inp; echo 'arima 1 0 1 ; y --nc --quiet'; echo 'printf "%.8f %.8f %.8f\n", $coeff[1], $coeff[2], $lnl'; } > garima.inp
  printf 'open "%s/garch.csv" --quiet\n' "$work" > gread_garch.inp
  { cat gread_garch.inp; echo 'garch 1 1 ; r const --quiet'; echo 'printf "%.8f %.8f %.8f %.8f %.8f\n", $coeff[1], $coeff[2], $coeff[3], $coeff[4], $lnl'; } > ggarch.inp
  RUNS=$runs pinned_in_turn zolt_arima "'$ZOLT' -RUN zarima.zpf" gretl_arima 'gretlcli -b garima.inp' \
    zolt_garch "'$ZOLT' -RUN zgarch.zpf" gretl_garch 'gretlcli -b ggarch.inp'
  RUNS=$runs pinned_in_turn zolt_arima_read "'$ZOLT' -RUN zread_arma.zpf" gretl_arima_read 'gretlcli -b gread_arma.inp' \
    zolt_garch_read "'$ZOLT' -RUN zread_garch.zpf" gretl_garch_read 'gretlcli -b gread_garch.inp'
  echo "ARMA(1,1) estimates, log likelihood: zoltv9_pro $(grep -v '^ *$' zarima.out | tail -n 1 | xargs)," \
    "gretl $(taskset -c "$CORES" gretlcli -b garima.inp | grep -E '^-?[0-9]' | tail -n 1)"
  echo "GARCH(1,1) estimates, log likelihood: zoltv9_pro $(grep -v '^ *$' zgarch.out | tail -n 1 | xargs)," \
    "gretl $(taskset -c "$CORES" gretlcli -b ggarch.inp | grep -E '^-?[0-9]' | tail -n 1)"
  report "ARIMA(1,0,1) exact ML" "$rows" zolt_arima zolt_arima_read gretl_arima gretl_arima_read
  report "GARCH(1,1)" "$rows" zolt_garch zolt_garch_read gretl_garch gretl_garch_read
  rm -f arma.csv garch.csv
done
show_load
