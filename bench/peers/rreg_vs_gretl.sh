#!/usr/bin/env bash
# Least absolute deviations and the 0.25 quantile regression on 10,000
# entries of a constant and four normal regressors with t(3) noise, read
# by both from one CSV: zoltv9_pro's RREG against gretl's lad and
# quantreg 0.25, whole process, several runs in turn; prints the medians
# and their ratios. gretl's lad bootstraps its standard errors by
# default, so it is also timed with --no-vcv. Installs gretl when
# missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
"$PY" - "$work/d.csv" <<'PY'
import sys
import numpy as np
rs = np.random.RandomState(119)
n = 10000
X = rs.normal(size=(n, 4))
y = 1.0 + X @ np.array([0.5, -1.0, 2.0, 0.3]) + rs.standard_t(3, n)
np.savetxt(sys.argv[1], np.column_stack([X, y]), delimiter=',', header='x1,x2,x3,x4,y', comments='', fmt='%.17g')
PY
load='ALLOCATE 10000
OPEN DATA d.csv
DATA(FORMAT=CDF,ORG=COL) 1 10000 X1 X2 X3 X4 Y'
printf '%s\nRREG y\n# CONSTANT x1 x2 x3 x4\n' "$load" > "$work/lad.zpf"
printf '%s\nRREG(METHOD=QUANTILE,QUANTILE=0.25) y\n# CONSTANT x1 x2 x3 x4\n' "$load" > "$work/q25.zpf"
printf 'open d.csv --quiet\nlad y const x1 x2 x3 x4\n' > "$work/lad.inp"
printf 'open d.csv --quiet\nlad y const x1 x2 x3 x4 --no-vcv\n' > "$work/ladnv.inp"
printf 'open d.csv --quiet\nquantreg 0.25 y const x1 x2 x3 x4\n' > "$work/q25.inp"

cd "$work"
for f in zl gl gn zq gq; do : > "$f"; done
for _ in $(seq "$RUNS"); do
  seconds "$OLDPWD/$ZOLT" -RUN lad.zpf >> zl
  seconds gretlcli -b lad.inp >> gl
  seconds gretlcli -b ladnv.inp >> gn
  seconds "$OLDPWD/$ZOLT" -RUN q25.zpf >> zq
  seconds gretlcli -b q25.inp >> gq
done
grep -A7 'Variable' lad.out | tail -n 5
zl=$(median < zl); gl=$(median < gl); gn=$(median < gn); zq=$(median < zq); gq=$(median < gq)
printf 'LAD, 10^4 x 5, whole process: zoltv9_pro %.3f s, gretl lad %.3f s (ratio %.3f), lad --no-vcv %.3f s (ratio %.3f)\n' \
  "$zl" "$gl" "$(echo "$zl / $gl" | bc -l)" "$gn" "$(echo "$zl / $gn" | bc -l)"
printf 'quantile 0.25, whole process: zoltv9_pro %.3f s, gretl quantreg %.3f s, ratio %.3f\n' \
  "$zq" "$gq" "$(echo "$zq / $gq" | bc -l)"
