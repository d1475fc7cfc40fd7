#!/usr/bin/env bash
# OLS on 10^6 entries of ten normal regressors and a constant, the data
# drawn in the program, whole process: zoltv9_pro against gretl's same job
# (nulldata, ten normal() series, y = 1 + sum (j/10) xj + e, ols), several
# runs in turn; prints the medians and their ratio. Then the LINREG alone:
# a run with eleven LINREGs less a run with one, divided by ten. Installs
# gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl

{ regression_data; echo 'LINREG y'; echo "$regression_card"; } > "$work/ols.zpf"
{ regression_data; for _ in $(seq 11); do echo 'LINREG(NOPRINT) y'; echo "$regression_card"; done; } > "$work/many.zpf"
{ regression_data; echo 'LINREG(NOPRINT) y'; echo "$regression_card"; } > "$work/one.zpf"
{
  echo 'nulldata 1000000'
  gretl_regression_series
  echo 'ols y const x1 x2 x3 x4 x5 x6 x7 x8 x9 x10'
} > "$work/ols.inp"


: > "$work/z"; : > "$work/g"; : > "$work/m"; : > "$work/o"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/ols.zpf" >> "$work/z"
  seconds gretlcli -b "$work/ols.inp" >> "$work/g"
  seconds "$ZOLT" -RUN "$work/many.zpf" >> "$work/m"
  seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
done
grep -A3 'Variable' "$work/ols.out" | tail -n 2
z=$(median < "$work/z"); g=$(median < "$work/g"); m=$(median < "$work/m"); o=$(median < "$work/o")
printf 'OLS, 10^6 x 11, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$z" "$g" "$(echo "$z / $g" | bc -l)"
printf 'one LINREG once the data exist: %.1f ms\n' "$(echo "($m - $o) / 10 * 1000" | bc -l)"
