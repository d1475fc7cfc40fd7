#!/usr/bin/env bash
# ARIMA(1,1,1) by exact maximum likelihood on 10^4 entries read from a CSV
# file: zoltv9_pro's BOXJENK against gretl's arima (no constant) on the same
# file, whole process, several times in turn; prints both estimates, the
# median times and their ratio. Then BOXJENK's outlier search (OUT=ALL) on
# 500 quarterly entries, whole process. Installs gretl when missing. Not
# run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl

"$PY" - "$work/arima.csv" "$work/quarterly.csv" <<'PY'
import random, sys
random.seed(11)
w = e = 0.0
y, level, rows = 0.0, 0.0, []
for t in range(10200):
    a = random.gauss(0.0, 1.0)
    w = 0.5 * w + a + 0.3 * e
    e = a
    y += w
    if t >= 200:
        rows.append(repr(y))
open(sys.argv[1], 'w').write('y\n' + '\n'.join(rows) + '\n')
# An AR(1) with an additive outlier, a level shift and a temporary change.
x, rows = 0.0, []
for t in range(500):
    x = 0.6 * x + random.gauss(0.0, 1.0)
    v = x + (6.0 if t == 120 else 0.0) + (4.0 if t >= 300 else 0.0) + (5.0 * 0.343 ** (t - 400) if t >= 400 else 0.0)
    rows.append(repr(v))
open(sys.argv[2], 'w').write('y\n' + '\n'.join(rows) + '\n')
PY
cat > "$work/arima.zpf" <<ZPF
ALLOCATE 10000
OPEN DATA $work/arima.csv
DATA(FORMAT=CDF,ORG=COL) 1 10000 y
BOXJENK(AR=1,MA=1,DIFFS=1,MAXL,NOPRINT) y
DISPLAY *.######## %BETA(1) %BETA(2) %FUNCVAL
ZPF
cat > "$work/arima.inp" <<INP
open $work/arima.csv --quiet
arima 1 1 1 ; y --nc --quiet
printf "%.8f %.8f %.8f\n", \$coeff[1], \$coeff[2], \$lnl
INP
cat > "$work/outliers.zpf" <<ZPF
CALENDAR(Q) 1900:1
ALLOCATE 2024:4
OPEN DATA $work/quarterly.csv
DATA(FORMAT=CDF,ORG=COL) 1900:1 2024:4 y
BOXJENK(AR=1,CONSTANT,OUTLIERS=ALL) y
ZPF


: > "$work/z"; : > "$work/g"; : > "$work/o"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/arima.zpf" >> "$work/z"
  seconds gretlcli -b "$work/arima.inp" >> "$work/g"
  seconds "$ZOLT" -RUN "$work/outliers.zpf" >> "$work/o"
done
echo "AR{1} MA{1} log likelihood:"
echo "  zoltv9_pro $(tail -n 1 "$work/arima.out")"
echo "  gretl      $(gretlcli -b "$work/arima.inp" | grep -E '^-?[0-9]' | tail -n 1)"
echo "outliers found: $(grep -c 'Largest t-statistic.*>' "$work/outliers.out")"
z=$(median < "$work/z"); g=$(median < "$work/g"); o=$(median < "$work/o")
printf 'ARIMA(1,1,1) ML over 10^4 entries, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$z" "$g" \
  "$(echo "$z / $g" | bc -l)"
printf 'BOXJENK OUT=ALL on 500 quarterly entries, whole process: zoltv9_pro %.3f s\n' "$o"
