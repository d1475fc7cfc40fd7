#!/usr/bin/env bash
# Normal draws into new series and the bare start, whole process:
# zoltv9_pro against gretlcli on the same jobs, first both pinned to one
# core (CORE, default 2), then on every core; medians of RUNS (default 5)
# runs in turn of wall and cpu seconds, with the ratios, and the minor
# page faults of each (a count the machine's load does not move). A start takes a
# few hundredths of a second, finer than the tenths time(1) reports, so
# each run of the empty job is STARTS (default 20) starts in a row, timed
# by the shell's clock, and the figures are per start.
#   draws and OLS: 10^6 normal draws into each of eleven series and an OLS
#     of one on the other ten and a constant;
#   draws and a transform: 10^6 normal draws and exp() of them into a new
#     series;
#   empty start: a batch run of a program holding only HALT (gretl: an
#     empty script).
# Each job ends by printing what it computed (the draws' mean and variance,
# the mean of the transform, the regression's entries and coefficients),
# shown once so a look confirms both did the same work; the draws differ,
# so the figures agree to sampling error only. Prints the load average:
# the machine's other work moves the figures. Installs gretl when missing.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
CORE="${CORE:-2}"
STARTS="${STARTS:-20}"
absolute_zolt
cd "$work"

{
  echo 'ALLOCATE 1000000'
  echo 'SEED 7'
  for j in $(seq 10); do echo "SET x$j = %RAN(1.0)"; done
  echo 'SET y = %RAN(1.0)'
  echo 'LINREG(NOPRINT) y'
  echo '# CONSTANT x1 x2 x3 x4 x5 x6 x7 x8 x9 x10'
  echo 'STATISTICS(NOPRINT) y'
  echo 'DISPLAY "draws and OLS:" %MEAN %VARIANCE %NOBS %NREG'
} > j3.zpf
{
  echo 'nulldata 1000000 --preserve'
  echo 'set seed 7'
  for j in $(seq 10); do echo "series x$j = normal()"; done
  echo 'series y = normal()'
  echo 'ols y const x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 --quiet'
  echo 'printf "draws and OLS: %g %g %d %d\n", mean(y), var(y), $nobs, $ncoeff'
} > j3.inp
{
  echo 'ALLOCATE 1000000'
  echo 'SEED 7'
  echo 'SET x = %RAN(1.0)'
  echo 'SET y = EXP(x)'
  echo 'STATISTICS(NOPRINT) x'
  echo 'DISPLAY "draws and a transform:" %MEAN %VARIANCE %AVG(y)'
} > j2.zpf
{
  echo 'nulldata 1000000 --preserve'
  echo 'set seed 7'
  echo 'series x = normal()'
  echo 'series y = exp(x)'
  echo 'printf "draws and a transform: %g %g %g\n", mean(x), var(x), mean(y)'
} > j2.inp
echo 'HALT' > empty.zpf
: > empty.inp

# batch_run NAME COUNT CMD...: COUNT runs of CMD in a row on the cores in
# $CORES; appends "wall cpu faults" per run to the file NAME.
batch_run() {
  local name=$1 count=$2 t0 t1
  shift 2
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%U %S %R' -o "$name.one" taskset -c "$CORES" \
    sh -c 'n=$1; shift; while [ "$n" -gt 0 ]; do "$@" >/dev/null 2>&1; n=$((n - 1)); done' sh "$count" "$@"
  t1=$EPOCHREALTIME
  awk -v w="$(echo "($t1 - $t0) / $count" | bc -l)" -v n="$count" '{printf "%.5f %.5f %d\n", w, ($1 + $2) / n, $3 / n}' "$name.one" >> "$name"
}
# pair LABEL COUNT ZPF INP: RUNS rounds, each running zoltv9_pro on ZPF and
# gretl on INP in turn (COUNT times each); medians and ratios.
pair() {
  local z=zolt.runs g=gretl.runs
  rm -f "$z" "$g"
  for _ in $(seq "$RUNS"); do
    batch_run "$z" "$2" "$ZOLT" -RUN "$3"
    batch_run "$g" "$2" gretlcli -b "$4"
  done
  printf '%s: zoltv9_pro wall %.4f s, cpu %.4f s, %d faults; gretl %.4f s, %.4f s, %d faults; ratios %s, %s\n' "$1" \
    "$(median_column "$z" 1)" "$(median_column "$z" 2)" "$(median_column "$z" 3)" \
    "$(median_column "$g" 1)" "$(median_column "$g" 2)" "$(median_column "$g" 3)" \
    "$(ratio "$(median_column "$z" 1)" "$(median_column "$g" 1)")" \
    "$(ratio "$(median_column "$z" 2)" "$(median_column "$g" 2)")"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for job in j3 j2; do
  "$ZOLT" -RUN "$job.zpf" >/dev/null
  echo "zoltv9_pro $(grep -v '^DISPLAY' "$job.out" | tail -n 1 | xargs)"
  echo "gretl      $(gretlcli -b "$job.inp" | grep -E '^draws' | tail -n 1)"
done
for cores in "$CORE" "$(all_cores)"; do
  CORES=$cores
  echo "cores $cores:"
  pair "  draws and OLS" 1 j3.zpf j3.inp
  pair "  draws and a transform" 1 j2.zpf j2.inp
  pair "  empty start" "$STARTS" empty.zpf empty.inp
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
