#!/usr/bin/env bash
# AR1 and RLS against gretl on the same CSV, whole process, several runs
# in turn; prints the medians and their ratios.
#  - AR1 on 100,000 entries of a constant and four normal regressors with
#    AR(1) errors (rho 0.6): Cochrane-Orcutt and the Hildreth-Lu search
#    against gretl's ar1 and ar1 --hilu.
#  - RLS on RLS_ROWS (default 100,000) entries of a constant and nine
#    regressors with every history against gretl's ols followed by cusum
#    (the same recursive residuals). gretl's cusum takes minutes per run
#    at 10^5 entries; RLS_ROWS=10000 gives a ratio in reasonable time.
# gretl reads the CSV as undated: setobs makes it a time series, which
# ar1 and cusum need. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
rows="${RLS_ROWS:-100000}"
"$PY" - "$work/ar.csv" "$work/rls.csv" "$rows" <<'PY'
import sys
import numpy as np
rs = np.random.RandomState(4311)
n = 100000
X = rs.normal(size=(n, 4))
e = rs.normal(size=n)
u = np.empty(n); u[0] = e[0]
for t in range(1, n): u[t] = 0.6 * u[t - 1] + e[t]
y = 1.0 + X @ np.array([0.5, -1.0, 2.0, 0.3]) + u
np.savetxt(sys.argv[1], np.column_stack([X, y]), delimiter=',', header='x1,x2,x3,x4,y', comments='', fmt='%.17g')
m = int(sys.argv[3])
X = rs.normal(size=(m, 9))
y = 1.0 + X @ np.arange(1, 10) / 10.0 + rs.normal(size=m)
names = ','.join('x%d' % j for j in range(1, 10))
np.savetxt(sys.argv[2], np.column_stack([X, y]), delimiter=',', header=names + ',y', comments='', fmt='%.17g')
PY
ar_load='ALLOCATE 100000
OPEN DATA ar.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 X1 X2 X3 X4 Y'
printf '%s\nAR1(METHOD=CORC) y\n# CONSTANT x1 x2 x3 x4\n' "$ar_load" > "$work/corc.zpf"
printf '%s\nAR1(METHOD=HILU) y\n# CONSTANT x1 x2 x3 x4\n' "$ar_load" > "$work/hilu.zpf"
printf 'open ar.csv --quiet\nsetobs 1 1 --time-series\nar1 y const x1 x2 x3 x4\n' > "$work/corc.inp"
printf 'open ar.csv --quiet\nsetobs 1 1 --time-series\nar1 y const x1 x2 x3 x4 --hilu\n' > "$work/hilu.inp"
rls_card='# CONSTANT x1 x2 x3 x4 x5 x6 x7 x8 x9'
{
  echo "ALLOCATE $rows"
  echo 'OPEN DATA rls.csv'
  echo "DATA(FORMAT=CDF,ORG=COL) 1 $rows X1 X2 X3 X4 X5 X6 X7 X8 X9 Y"
  echo 'DECLARE VECTOR[SERIES] ch sh'
  echo 'RLS(COH=ch,SEH=sh,SIG=sg,CSU=cs,CSQ=cq,DFH=df,LIK=lk) y / rr'
  echo "$rls_card"
} > "$work/rls.zpf"
printf 'open rls.csv --quiet\nsetobs 1 1 --time-series\nols y const x1 x2 x3 x4 x5 x6 x7 x8 x9 --quiet\ncusum --quiet\n' > "$work/rls.inp"

cd "$work"
for f in zc gc zh gh zr gr; do : > "$f"; done
for _ in $(seq "$RUNS"); do
  seconds "$OLDPWD/$ZOLT" -RUN corc.zpf >> zc
  seconds gretlcli -b corc.inp >> gc
  seconds "$OLDPWD/$ZOLT" -RUN hilu.zpf >> zh
  seconds gretlcli -b hilu.inp >> gh
  seconds "$OLDPWD/$ZOLT" -RUN rls.zpf >> zr
  seconds gretlcli -b rls.inp >> gr
done
grep -E 'RHO' corc.out hilu.out
zc=$(median < zc); gc=$(median < gc); zh=$(median < zh); gh=$(median < gh); zr=$(median < zr); gr=$(median < gr)
printf 'AR1 Cochrane-Orcutt, 10^5 x 5, whole process: zoltv9_pro %.3f s, gretl ar1 %.3f s, ratio %.3f\n' \
  "$zc" "$gc" "$(echo "$zc / $gc" | bc -l)"
printf 'AR1 Hildreth-Lu, 10^5 x 5, whole process: zoltv9_pro %.3f s, gretl ar1 --hilu %.3f s, ratio %.3f\n' \
  "$zh" "$gh" "$(echo "$zh / $gh" | bc -l)"
printf 'RLS with every history, %d x 10, whole process: zoltv9_pro %.3f s, gretl ols + cusum %.3f s, ratio %.3f\n' \
  "$rows" "$zr" "$gr" "$(echo "$zr / $gr" | bc -l)"
