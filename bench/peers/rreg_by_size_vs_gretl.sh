#!/usr/bin/env bash
# Median regression as it grows: zoltv9_pro's RREG(METHOD=QUANTILE) against
# gretl's quantreg 0.5, a constant and five normal regressors with t(3)
# noise, at 10^4, 10^5 and 10^6 rows (SIZES overrides), both reading one
# CSV file. Whole process, each pinned to the same two cores (CORES,
# default 0,1), run in turn: medians of RUNS (default 5) runs of wall and
# cpu (user + sys) seconds, with the ratios; the coefficients of both are
# printed so a difference shows. Prints the load average, since the
# figures depend on it. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
SIZES="${SIZES:-10000 100000 1000000}"
CORES="${CORES:-0,1}"
absolute_zolt
cd "$work"

show_load
for rows in $SIZES; do
  "$PY" - "$rows" <<'PY'
import sys
import numpy as np
n = int(sys.argv[1])
rs = np.random.RandomState(97)
X = rs.normal(size=(n, 5))
y = 1.0 + X @ np.array([0.5, -1.0, 2.0, 0.3, -0.7]) + rs.standard_t(3, n)
np.savetxt("d.csv", np.column_stack([X, y]), delimiter=',', header='x1,x2,x3,x4,x5,y', comments='', fmt='%.17g')
PY
  printf 'OPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s X1 X2 X3 X4 X5 Y\nRREG(METHOD=QUANTILE) y\n# CONSTANT x1 x2 x3 x4 x5\n' \
    "$rows" > q.zpf
  printf 'open d.csv --quiet\nquantreg 0.5 y const x1 x2 x3 x4 x5\n' > q.inp
  pinned_in_turn zolt "'$ZOLT' -RUN q.zpf" gretl 'gretlcli -b q.inp'
  "$ZOLT" -RUN q.zpf >/dev/null
  grep -E '^[1-6]\. +(Constant|X[1-5]) ' q.out | awk '{printf " %s", $3} END {print "  (zoltv9_pro)"}'
  gretlcli -b q.inp | grep -E '^ +(const|x[1-5]) ' | awk '{printf " %s", $2} END {print "  (gretl)"}'
  printf 'median regression, %s rows: zoltv9_pro wall %.3f s, cpu %.2f s; gretl %.3f s, %.2f s; ratios %s, %s\n' "$rows" \
    "$(median_column zolt 1)" "$(median_column zolt 2)" "$(median_column gretl 1)" "$(median_column gretl 2)" \
    "$(ratio "$(median_column zolt 1)" "$(median_column gretl 1)")" \
    "$(ratio "$(median_column zolt 2)" "$(median_column gretl 2)")"
done
show_load
