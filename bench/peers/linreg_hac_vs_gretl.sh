#!/usr/bin/env bash
# HAC covariance of OLS on 10^6 entries of ten normal regressors and a
# constant, the data drawn in the program, whole process: LINREG with 12
# Newey-West lags against gretl's ols --robust with hac_lag 12 on a
# time-series dataset, several runs in turn; prints the medians and their
# ratio. Then the HAC part alone: a run of eleven HAC LINREGs less a run
# of eleven plain ones, divided by eleven, against one plain LINREG (the
# same eleven plain less one, divided by ten). Installs gretl when
# missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl

{ regression_data; echo 'LINREG(LAGS=12,LWINDOW=NEWEYWEST) y'; echo "$regression_card"; } > "$work/hac.zpf"
{ regression_data; for _ in $(seq 11); do echo 'LINREG(NOPRINT,LAGS=12,LWINDOW=NEWEYWEST) y'; echo "$regression_card"; done; } > "$work/hac11.zpf"
{ regression_data; for _ in $(seq 11); do echo 'LINREG(NOPRINT) y'; echo "$regression_card"; done; } > "$work/plain11.zpf"
{ regression_data; echo 'LINREG(NOPRINT) y'; echo "$regression_card"; } > "$work/plain1.zpf"
{
  echo 'nulldata 1000000'
  echo 'setobs 1 1 --time-series'
  echo 'set hac_lag 12'
  gretl_regression_series
  echo 'ols y const x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 --robust'
} > "$work/hac.inp"


: > "$work/z"; : > "$work/g"; : > "$work/h"; : > "$work/p"; : > "$work/o"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/hac.zpf" >> "$work/z"
  seconds gretlcli -b "$work/hac.inp" >> "$work/g"
  seconds "$ZOLT" -RUN "$work/hac11.zpf" >> "$work/h"
  seconds "$ZOLT" -RUN "$work/plain11.zpf" >> "$work/p"
  seconds "$ZOLT" -RUN "$work/plain1.zpf" >> "$work/o"
done
grep -m1 'HAC Standard Errors' "$work/hac.out" || true
z=$(median < "$work/z"); g=$(median < "$work/g"); h=$(median < "$work/h"); p=$(median < "$work/p"); o=$(median < "$work/o")
printf 'OLS with HAC(12), 10^6 x 11, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$z" "$g" \
  "$(echo "$z / $g" | bc -l)"
hac=$(echo "($h - $p) / 11" | bc -l); plain=$(echo "($p - $o) / 10" | bc -l)
printf 'HAC part %.1f ms, plain LINREG %.1f ms, ratio %.2f\n' "$(echo "$hac * 1000" | bc -l)" \
  "$(echo "$plain * 1000" | bc -l)" "$(echo "$hac / $plain" | bc -l)"
