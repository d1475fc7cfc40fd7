#!/usr/bin/env bash
# Thread pools sized by the CPUs a process may use: OLS on 10^6 entries of
# ten normal regressors (the data drawn in the program) by zoltv9_pro and
# by gretl, whole process, on one core (CORE, default 2), on two (CORES2,
# default 2,3) and on every core; medians of RUNS (default 5) runs in turn
# of wall and cpu seconds, with the ratios, and the threads each zoltv9_pro
# run started (strace). Then, for 1,000 LINREGs of 1,000 entries in a
# loop, how often the CPU count is read from /sys. Both print the
# coefficient of x10, which must agree to the draws' sampling error only
# (the draws differ), so the script prints it for a look. Prints the load
# average: the machine's other work moves the figures. Installs gretl and
# strace when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
command -v strace >/dev/null || apt_install strace
CORE="${CORE:-2}"
CORES2="${CORES2:-2,3}"
absolute_zolt
cd "$work"

{ regression_data; echo 'LINREG(NOPRINT) y'; echo "$regression_card"; echo 'DISPLAY *.#### %BETA(11)'; } > ols.zpf
{
  echo 'nulldata 1000000'
  gretl_regression_series
  echo 'ols y const x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 --quiet'
  echo 'printf "%.4f\n", $coeff[11]'
} > ols.inp
printf 'ALLOCATE 1000\nSET x = %%RAN(1.0)\nSET y = x + %%RAN(1.0)\nDO i=1,1000\n  LINREG(NOPRINT) y\n  # CONSTANT x\nEND DO\n' > loop.zpf

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$ZOLT" -RUN ols.zpf >/dev/null
echo "coefficient of x10: zoltv9_pro $(tail -n 1 ols.out | xargs), gretl $(gretlcli -b ols.inp | grep -E '^-?[0-9]' | tail -n 1)"
for cores in "$CORE" "$CORES2" "$(all_cores)"; do
  CORES=$cores
  pinned_pair "OLS 10^6 x 11 on cores $cores" ols.zpf ols.inp
  threads=$(taskset -c "$cores" strace -f -qq -e trace=clone,clone3 "$ZOLT" -RUN ols.zpf 2>&1 >/dev/null |
    grep -c -E '^(\[pid +[0-9]+\] )?clone')
  echo "  threads zoltv9_pro started: $threads"
done
opens=$(strace -f -qq -e trace=openat "$ZOLT" -RUN loop.zpf 2>&1 >/dev/null | grep -c 'devices/system/cpu' || true)
echo "1,000 LINREGs: $opens opens of /sys/devices/system/cpu"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
