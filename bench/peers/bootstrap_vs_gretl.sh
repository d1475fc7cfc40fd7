#!/usr/bin/env bash
# A pairs bootstrap of an OLS slope, REPS (default 2,000) replications on
# 1,000 rows read from one CSV file: zoltv9_pro (BOOT of an INTEGER index
# series, two SETs through it, LINREG) against gretl written the way its
# users write it fastest (an index from muniform, mols on the rows it
# picks from two matrices), and gretl with series and ols. Whole process,
# pinned to one core (CORE, default 2), then on every core; medians of
# RUNS (default 5) runs in turn of wall and cpu seconds, with the ratios
# to gretl's matrix form. All print the full-sample slope, which must
# agree, and the mean of their bootstrap slopes (their random streams
# differ, so these agree to about 0.01 only). Prints the load average:
# the machine's other work moves the figures. Installs gretl when missing.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
CORE="${CORE:-2}"
REPS="${REPS:-2000}"
absolute_zolt
cd "$work"

"$PY" - <<'PY'
import numpy as np
rs = np.random.RandomState(11)
x = rs.normal(size=1000)
y = 1.0 + 2.0 * x + rs.normal(size=1000)
np.savetxt("d.csv", np.column_stack([x, y]), delimiter=',', header='x,y', comments='', fmt='%.17g')
PY
cat > boot.zpf <<ZPF
ALLOCATE 1000
OPEN DATA d.csv
DATA(FORMAT=CDF,ORG=COL) 1 1000 x y
SEED 1
LINREG(NOPRINT) y
# CONSTANT x
COMPUTE full = %BETA(2)
DECLARE SERIES[INTEGER] ix
COMPUTE s = 0.0
DO i=1,$REPS
  BOOT ix 1 1000
  SET yb 1 1000 = y(ix)
  SET xb 1 1000 = x(ix)
  LINREG(NOPRINT) yb 1 1000
  # CONSTANT xb
  COMPUTE s = s + %BETA(2)
END DO
DISPLAY *.######## full s/$REPS
ZPF
cat > boot.inp <<INP
open d.csv --quiet
set seed 1
ols y const x --quiet
scalar full = \$coeff[2]
matrix mx = {x}
matrix my = {y}
scalar s = 0
loop i=1..$REPS --quiet
  matrix ix = mrandgen(i, 1, 1000, 1000, 1)
  series yb = my[ix]
  series xb = mx[ix]
  ols yb const xb --quiet
  s += \$coeff[2]
endloop
printf "%.8f %.8f\\n", full, s/$REPS
INP
cat > bootm.inp <<INP
open d.csv --quiet
set seed 1
matrix X = {const, x}
matrix Y = {y}
matrix b = mols(Y, X)
scalar full = b[2]
scalar s = 0
loop i=1..$REPS --quiet
  matrix ix = 1 + floor(1000 * muniform(1000, 1))
  matrix b = mols(Y[ix], X[ix,])
  s += b[2]
endloop
printf "%.8f %.8f\\n", full, s/$REPS
INP

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$ZOLT" -RUN boot.zpf >/dev/null
read -r zfull zmean < <(tail -n 1 boot.out)
for script in bootm.inp boot.inp; do
  read -r gfull gmean < <(gretlcli -b "$script" | grep -E '^-?[0-9]' | tail -n 1)
  echo "full-sample slope: zoltv9_pro $zfull, gretl ($script) $gfull; bootstrap mean: $zmean, $gmean"
  awk -v a="$zfull" -v b="$gfull" -v c="$zmean" -v d="$gmean" 'BEGIN {
    if ((a - b)^2 > 1e-14 || (c - d)^2 > 0.01^2) { print "the two programs disagree"; exit 1 } }'
done
for cores in "$CORE" "$(all_cores)"; do
  CORES=$cores
  pinned_in_turn "$work/z" "'$ZOLT' -RUN boot.zpf" "$work/gm" "gretlcli -b bootm.inp" "$work/gs" "gretlcli -b boot.inp"
  z=$(median_column "$work/z" 1) gm=$(median_column "$work/gm" 1) gs=$(median_column "$work/gs" 1)
  printf 'bootstrap on cores %s: zoltv9_pro wall %.3f s (cpu %.3f); gretl with matrices %.3f s (cpu %.3f), with series %.3f s; ratios %s to matrices, %s to series\n' \
    "$cores" "$z" "$(median_column "$work/z" 2)" "$gm" "$(median_column "$work/gm" 2)" "$gs" "$(ratio "$z" "$gm")" "$(ratio "$z" "$gs")"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
