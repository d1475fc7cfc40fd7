#!/usr/bin/env bash
# The Kalman filter of a local-level model over 10^5 entries read from a
# CSV file: zoltv9_pro's DLM (filter only) against gretl's ksetup and
# kfilter on the same file, whole process, several times in turn; prints
# both log likelihoods, the median times and their ratio. Installs gretl
# when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl

"$PY" - "$work/ll.csv" <<'PY'
import random, sys
random.seed(3)
x, rows = 10.0, []
for _ in range(100000):
    x += random.gauss(0.0, 0.5 ** 0.5)
    rows.append(repr(x + random.gauss(0.0, 1.5 ** 0.5)))
open(sys.argv[1], 'w').write('y\n' + '\n'.join(rows) + '\n')
PY
# gretl's initial variance is that of the first entry's state: X1 here.
cat > "$work/dlm.zpf" <<ZPF
ALLOCATE 100000
OPEN DATA $work/ll.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 y
DLM(A=1.0,C=1.0,SW=0.5,SV=1.5,Y=y,PRESAMPLE=X1,X0=10.0,SX0=4.0,METHOD=SOLVE)
DISPLAY *.######## %LOGL
ZPF
cat > "$work/kf.inp" <<INP
open $work/ll.csv --quiet
bundle b = ksetup({y}, {1}, {1}, {0.5})
b.obsvar = {1.5}
b.inistate = {10}
b.inivar = {4}
err = kfilter(&b)
printf "%.8f\n", b.lnl
INP


: > "$work/z"; : > "$work/g"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/dlm.zpf" >> "$work/z"
  seconds gretlcli -b "$work/kf.inp" >> "$work/g"
done
echo "log likelihood:"
echo "  zoltv9_pro $(tail -n 1 "$work/dlm.out")"
echo "  gretl      $(gretlcli -b "$work/kf.inp" | grep -E '^-?[0-9]' | tail -n 1)"
z=$(median < "$work/z"); g=$(median < "$work/g")
printf 'DLM filter over 10^5 entries, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$z" "$g" \
  "$(echo "$z / $g" | bc -l)"
