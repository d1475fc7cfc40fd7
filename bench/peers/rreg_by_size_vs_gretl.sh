#!/usr/bin/env bash
# Quantile regression as it grows: zoltv9_pro's RREG(METHOD=QUANTILE)
# against gretl's quantreg at the quantile TAU (default 0.5), a constant and
# five regressors, at 10^4, 10^5 and 10^6 rows (SIZES overrides), both
# reading one CSV file. DATA=normal (the default): normal regressors with
# t(3) noise; DATA=ties: integers, y a rounded linear function of five
# regressors in 0..3 plus normal noise, clipped to 0..6, whose ties leave
# many observations on the fit at a vertex. Whole process, each pinned to
# the same cores (CORES, default 0,1), run in turn: medians of RUNS
# (default 5) runs of wall and cpu (user + sys) seconds, with the ratios;
# the coefficients of both are printed, and the check-function sums at
# them beside HiGHS's optimal value (the dual program), so a fit short of
# the minimum shows. Prints the load average, since the figures depend on
# it. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy python3-scipy
SIZES="${SIZES:-10000 100000 1000000}"
CORES="${CORES:-0,1}"
TAU="${TAU:-0.5}"
DATA="${DATA:-normal}"
absolute_zolt
cd "$work"

show_load
for rows in $SIZES; do
  "$PY" - "$rows" "$DATA" <<'PY'
import sys
import numpy as np
n = int(sys.argv[1])
if sys.argv[2] == "ties":
    rng = np.random.default_rng(8)
    X = rng.integers(0, 4, size=(n, 5)).astype(float)
    y = np.clip(np.round(1 + 0.5*X[:, 0] + X[:, 1] - 0.3*X[:, 2] + 0.4*X[:, 3] + rng.normal(size=n)), 0, 6)
else:
    rs = np.random.RandomState(97)
    X = rs.normal(size=(n, 5))
    y = 1.0 + X @ np.array([0.5, -1.0, 2.0, 0.3, -0.7]) + rs.standard_t(3, n)
np.savetxt("d.csv", np.column_stack([X, y]), delimiter=',', header='x1,x2,x3,x4,x5,y', comments='', fmt='%.17g')
PY
  printf 'OPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s X1 X2 X3 X4 X5 Y\nRREG(METHOD=QUANTILE,QUANTILE=%s) y\n# CONSTANT x1 x2 x3 x4 x5\n' \
    "$rows" "$TAU" > q.zpf
  printf 'open d.csv --quiet\nquantreg %s y const x1 x2 x3 x4 x5\n' "$TAU" > q.inp
  pinned_in_turn zolt "'$ZOLT' -RUN q.zpf" gretl 'gretlcli -b q.inp'
  # The coefficients to full precision, from one more run of each.
  { cat q.zpf; echo 'DISPLAY "coeffs" *.################# %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5) %BETA(6)'; } > c.zpf
  { cat q.inp; echo 'printf "coeffs %.17g %.17g %.17g %.17g %.17g %.17g\n", $coeff[1], $coeff[2], $coeff[3], $coeff[4], $coeff[5], $coeff[6]'; } > c.inp
  "$ZOLT" -RUN c.zpf >/dev/null
  zb=$(grep -E '^coeffs ' c.out | cut -d' ' -f2-)
  gb=$(gretlcli -b c.inp | grep -E '^coeffs ' | cut -d' ' -f2-)
  echo " $zb (zoltv9_pro)"
  echo " $gb (gretl)"
  "$PY" - "$TAU" "$zb" "$gb" <<'PY'
import sys
import numpy as np
from scipy.optimize import linprog
d = np.loadtxt("d.csv", delimiter=',', skiprows=1)
X = np.column_stack([np.ones(len(d)), d[:, :5]]); y = d[:, 5]; tau = float(sys.argv[1])
def check(b):
    u = y - X @ np.array([float(v) for v in b.split()])
    return np.sum(u * (tau - (u < 0)))
r = linprog(-y, A_eq=X.T, b_eq=np.zeros(6), bounds=(tau - 1, tau), method='highs')
print(f" check-function sums: zoltv9_pro {check(sys.argv[2]):.6f}, gretl {check(sys.argv[3]):.6f}, HiGHS {-r.fun:.6f}")
PY
  printf 'quantile %s (%s data), %s rows: zoltv9_pro wall %.3f s, cpu %.2f s; gretl %.3f s, %.2f s; ratios %s, %s\n' \
    "$TAU" "$DATA" "$rows" \
    "$(median_column zolt 1)" "$(median_column zolt 2)" "$(median_column gretl 1)" "$(median_column gretl 2)" \
    "$(ratio "$(median_column zolt 1)" "$(median_column gretl 1)")" \
    "$(ratio "$(median_column zolt 2)" "$(median_column gretl 2)")"
done
show_load
