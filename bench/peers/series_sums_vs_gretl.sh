#!/usr/bin/env bash
# Reductions over one long series: four sums (and a mean, a largest value
# and a sum of squares) of a 10^7-entry series of uniform draws, in
# zoltv9_pro (%SUM, %AVG, %MAXVALUE, %NORMSQR) against gretl (sum, mean,
# max, sum of squares). Each side also runs without the reductions, so the
# figures are what the reductions add; whole process, pinned to one core
# (CORE, default 2), medians of RUNS (default 5) runs in turn, with the
# peak memory of each run beside its times (the series alone holds 76 MiB):
# a reduction that copied the series would add 76 MiB a call. Both print
# the sum of the series, which must agree. Installs gretl when missing.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
CORE="${CORE:-2}"
absolute_zolt
cd "$work"

printf 'ALLOCATE 10000000\nSET x = SIN(t*0.001)\n' > make.zpf
{ cat make.zpf; printf 'DISPLAY *.###### %%SUM(x) %%SUM(x) %%SUM(x) %%SUM(x)\n'
  printf 'DISPLAY *.###### %%AVG(x) %%MAXVALUE(x) %%NORMSQR(x)\n'; } > sums.zpf
printf 'nulldata 10000000 --preserve\nseries x = sin(index*0.001)\n' > make.inp
{ cat make.inp; printf 'printf "%%.6f %%.6f %%.6f %%.6f\\n", sum(x), sum(x), sum(x), sum(x)\n'
  printf 'printf "%%.6f %%.6f %%.6f\\n", mean(x), max(x), sum(x^2)\n'; } > sums.inp

show_load
"$ZOLT" -RUN sums.zpf >/dev/null
z=$(grep -E '^ *-?[0-9]' sums.out | head -n 1 | awk '{print $1}')
g=$(gretlcli -b sums.inp | grep -E '^-?[0-9]' | head -n 1 | awk '{print $1}')
echo "sum of the series: zoltv9_pro $z; gretl $g"
awk -v a="$z" -v b="$g" 'BEGIN { if ((a - b)^2 > 1e-6) { print "the two programs disagree"; exit 1 } }'

CORES=$CORE
job_added_in_turn make.zpf sums.zpf make.inp sums.inp
printf 'core %s, what the seven reductions add: zoltv9_pro %.3f s and %.0f MiB (peak %.0f MiB); gretl %.3f s and %.0f MiB (peak %.0f MiB)\n' \
  "$CORE" "$(added 1 zbase zjob)" "$(echo "$(added 3 zbase zjob) / 1024" | bc -l)" \
  "$(echo "$(median_column "$work/zjob" 3) / 1024" | bc -l)" \
  "$(added 1 pbase pjob)" "$(echo "$(added 3 pbase pjob) / 1024" | bc -l)" "$(echo "$(median_column "$work/pjob" 3) / 1024" | bc -l)"
show_load
