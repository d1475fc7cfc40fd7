#!/usr/bin/env bash
# SUR of 10 equations with 5 regressors each (a constant and 4 of their
# own) over 10^4 entries read from one CSV file: zoltv9_pro's SUR against
# gretl's system method=sur, one GLS step (default) and iterated to
# convergence (ITERATIONS=20 / --iterate), whole process, several times in
# turn; prints the first value coefficient of each, the median times and their
# ratio. Then NLSYSTEM with three linear formulas, 9 parameters, 10^4
# entries, whole process to convergence. Installs gretl when missing. Not
# run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl

"$PY" - "$work/sur.csv" <<'PY'
import random, sys
random.seed(41)
n, q = 10000, 10
names = [f'y{i}' for i in range(1, q + 1)] + [f'x{i}_{j}' for i in range(1, q + 1) for j in range(1, 5)]
rows = []
for t in range(n):
    common = random.gauss(0.0, 1.0)
    xs = [[random.gauss(0.0, 1.0) for _ in range(4)] for _ in range(q)]
    ys = [1.0 + sum((j + 1) * 0.1 * x for j, x in enumerate(xs[i])) + 0.7 * common + random.gauss(0.0, 1.0)
          for i in range(q)]
    rows.append(','.join(repr(v) for v in ys + [x for row in xs for x in row]))
open(sys.argv[1], 'w').write(','.join(names) + '\n' + '\n'.join(rows) + '\n')
PY

vars=$(seq 1 10 | while read i; do printf 'y%d ' "$i"; done; for i in $(seq 1 10); do printf 'x%d_1 x%d_2 x%d_3 x%d_4 ' $i $i $i $i; done)
sur_program() {
  echo "ALLOCATE 10000"
  echo "OPEN DATA $work/sur.csv"
  echo "DATA(FORMAT=CDF,ORG=COL) 1 10000 $vars"
  for i in $(seq 1 10); do
    echo "EQUATION e$i y$i"
    echo "# CONSTANT x${i}_1 x${i}_2 x${i}_3 x${i}_4"
  done
  echo "SUR($1NOPRINT) 10"
  for i in $(seq 1 10); do echo "# e$i"; done
  echo "DISPLAY *.######## %BETA(2)"
}
gretl_program() {
  echo "open $work/sur.csv --quiet"
  echo "system method=sur"
  for i in $(seq 1 10); do echo "  equation y$i const x${i}_1 x${i}_2 x${i}_3 x${i}_4"; done
  echo "end system $1 --quiet"
  echo 'printf "%.8f\n", $coeff[2]'
}
sur_program "" > "$work/sur1.zpf"
sur_program "ITERATIONS=20," > "$work/sur20.zpf"
gretl_program "" > "$work/sur1.inp"
gretl_program "--iterate" > "$work/sur20.inp"

cat > "$work/nls.zpf" <<ZPF
ALLOCATE 10000
OPEN DATA $work/sur.csv
DATA(FORMAT=CDF,ORG=COL) 1 10000 $vars
NONLIN a1 b1 c1 a2 b2 c2 a3 b3 c3
FRML f1 y1 = a1 + b1 * x1_1 + c1 * x1_2
FRML f2 y2 = a2 + b2 * x2_1 + c2 * x2_2
FRML f3 y3 = a3 + b3 * x3_1 + c3 * x3_2
NLSYSTEM(NOPRINT) / f1 f2 f3
DISPLAY *.######## %BETA(2) %LOGL %ITERS
ZPF
# The same program without the estimation: its time is taken off.
grep -v '^NLSYSTEM\|^DISPLAY' "$work/nls.zpf" > "$work/load.zpf"

: > "$work/z1"; : > "$work/g1"; : > "$work/z20"; : > "$work/g20"; : > "$work/n"; : > "$work/l"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/sur1.zpf" >> "$work/z1"
  seconds gretlcli -b "$work/sur1.inp" >> "$work/g1"
  seconds "$ZOLT" -RUN "$work/sur20.zpf" >> "$work/z20"
  seconds gretlcli -b "$work/sur20.inp" >> "$work/g20"
  seconds "$ZOLT" -RUN "$work/nls.zpf" >> "$work/n"
  seconds "$ZOLT" -RUN "$work/load.zpf" >> "$work/l"
done
echo "first value coefficient:"
echo "  zoltv9_pro SUR          $(tail -n 1 "$work/sur1.out")"
echo "  gretl sur               $(gretlcli -b "$work/sur1.inp" | grep -E '^-?[0-9]' | tail -n 1)"
echo "  zoltv9_pro SUR(ITE=20)  $(tail -n 1 "$work/sur20.out")"
echo "  gretl sur --iterate     $(gretlcli -b "$work/sur20.inp" | grep -E '^-?[0-9]' | tail -n 1)"
echo "  zoltv9_pro NLSYSTEM     $(tail -n 1 "$work/nls.out")"
report() {
  local z g
  z=$(median < "$1"); g=$(median < "$2")
  printf '%s, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$3" "$z" "$g" "$(echo "$z / $g" | bc -l)"
}
report "$work/z1" "$work/g1" "SUR 10 x 5 over 10^4 entries, one GLS step"
report "$work/z20" "$work/g20" "SUR 10 x 5 over 10^4 entries, iterated"
n=$(median < "$work/n"); l=$(median < "$work/l")
printf 'NLSYSTEM 3 formulas, 9 parameters, 10^4 entries: whole process %.3f s, of which reading the data %.3f s, estimation %.3f s\n' \
  "$n" "$l" "$(echo "$n - $l" | bc -l)"
