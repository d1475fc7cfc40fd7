#!/usr/bin/env bash
# Non-linear estimation on 10^5 drawn entries read from one CSV file:
# zoltv9_pro's NLLS of y = b1 + b2 exp(-b3 x) against gretl's nls with
# numerical derivatives, and zoltv9_pro's MAXIMIZE of the normal log
# likelihood of z on a constant and x against gretl's mle, whole process,
# several times in turn; prints the estimates, the median times and their
# ratios. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl

"$PY" - "$work/nl.csv" <<'PY'
import random, math, sys
random.seed(7)
rows = []
for _ in range(100000):
    x = random.uniform(0.0, 5.0)
    y = 1.0 + 3.0 * math.exp(-0.8 * x) + random.gauss(0.0, 0.2)
    z = 2.0 + 0.5 * x + random.gauss(0.0, 1.5)
    rows.append('%r,%r,%r' % (x, y, z))
open(sys.argv[1], 'w').write('x,y,z\n' + '\n'.join(rows) + '\n')
PY

cat > "$work/nlls.zpf" <<ZPF
ALLOCATE 100000
OPEN DATA $work/nl.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 x y z
NONLIN b1 b2 b3
COMPUTE b1 = 0.5, b2 = 2.0, b3 = 0.5
FRML f y = b1 + b2*EXP(-b3*x)
NLLS(FRML=f,NOPRINT) y
DISPLAY *.###### b1 b2 b3 %ITERS
ZPF
cat > "$work/nls.inp" <<INP
open $work/nl.csv --quiet
scalar b1 = 0.5
scalar b2 = 2.0
scalar b3 = 0.5
nls y = b1 + b2*exp(-b3*x)
  params b1 b2 b3
end nls --quiet
printf "%.6f %.6f %.6f\n", b1, b2, b3
INP

cat > "$work/max.zpf" <<ZPF
ALLOCATE 100000
OPEN DATA $work/nl.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 x y z
NONLIN a0 a1 s2
COMPUTE a0 = 0.0, a1 = 0.0, s2 = 1.0
FRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(z - a0 - a1*x)^2/s2
MAXIMIZE(METHOD=BFGS,NOPRINT) logl
DISPLAY *.###### a0 a1 s2 %LOGL %ITERS
ZPF
cat > "$work/mle.inp" <<INP
open $work/nl.csv --quiet
scalar a0 = 0.0
scalar a1 = 0.0
scalar s2 = 1.0
mle logl = -0.5*log(2*\$pi*s2) - 0.5*(z - a0 - a1*x)^2/s2
  params a0 a1 s2
end mle --quiet
printf "%.6f %.6f %.6f %.6f\n", a0, a1, s2, \$lnl
INP


: > "$work/zn"; : > "$work/gn"; : > "$work/zm"; : > "$work/gm"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/nlls.zpf" >> "$work/zn"
  seconds gretlcli -b "$work/nls.inp" >> "$work/gn"
  seconds "$ZOLT" -RUN "$work/max.zpf" >> "$work/zm"
  seconds gretlcli -b "$work/mle.inp" >> "$work/gm"
done
echo "NLLS estimates (b1 b2 b3 iterations):"
echo "  zoltv9_pro $(tail -n 1 "$work/nlls.out")"
echo "  gretl      $(gretlcli -b "$work/nls.inp" | grep -E '^-?[0-9]' | tail -n 1)"
echo "MAXIMIZE estimates (a0 a1 s2 logl iterations):"
echo "  zoltv9_pro $(tail -n 1 "$work/max.out")"
echo "  gretl      $(gretlcli -b "$work/mle.inp" | grep -E '^-?[0-9]' | tail -n 1)"
zn=$(median < "$work/zn"); gn=$(median < "$work/gn"); zm=$(median < "$work/zm"); gm=$(median < "$work/gm")
printf 'NLLS over 10^5 entries, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$zn" "$gn" \
  "$(echo "$zn / $gn" | bc -l)"
printf 'MAXIMIZE over 10^5 entries, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$zm" "$gm" \
  "$(echo "$zm / $gm" | bc -l)"
