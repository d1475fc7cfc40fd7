#!/usr/bin/env bash
# The time writing a program's own binary data file adds: five series of
# 10^7 entries, s_k(t) = sin(k t / 1000), written by COPY(FORMAT=ZOL)
# against gretl's store of a .gdtb file. Each side also runs without the
# write; whole process, pinned to one core (CORE, default 2) and then on
# every core, medians of RUNS (default 5) runs in turn; prints the added
# times and their ratio. Both files are read back once and the sums of
# their series printed, which must agree. Prints the load average: the
# machine's other work moves the figures. Installs gretl when missing. Not
# run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
CORE="${CORE:-2}"
absolute_zolt
cd "$work"

{
  echo 'ALLOCATE 10000000'
  for k in 1 2 3 4 5; do echo "SET s$k = SIN($k*t/1000.0)"; done
} > make.zpf
{ cat make.zpf; echo 'OPEN COPY big.zol'; echo 'COPY(FORMAT=ZOL) * * s1 TO s5'; } > copy.zpf
printf 'OPEN DATA big.zol\nDATA(FORMAT=ZOL) * * s1 s2 s3 s4 s5\nDISPLAY *.###### %%SUM(s1) %%SUM(s2) %%SUM(s3) %%SUM(s4) %%SUM(s5)\n' \
  > read.zpf
{
  echo 'nulldata 10000000 --preserve'
  for k in 1 2 3 4 5; do echo "series s$k = sin($k*index/1000)"; done
} > make.inp
{ cat make.inp; echo "store \"$work/big.gdtb\""; } > store.inp
printf 'open "%s/big.gdtb" --quiet\nprintf "%%.6f %%.6f %%.6f %%.6f %%.6f\\n", sum(s1), sum(s2), sum(s3), sum(s4), sum(s5)\n' \
  "$work" > read.inp

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$ZOLT" -RUN copy.zpf >/dev/null
gretlcli -b store.inp >/dev/null
ls -l big.zol big.gdtb | awk '{print "  " $5, $9}'
"$ZOLT" -RUN read.zpf >/dev/null
z=$(tail -n 1 read.out | xargs)
g=$(gretlcli -b read.inp | grep -E '^-?[0-9]' | tail -n 1)
echo "sums read back: zoltv9_pro $z; gretl $g"
# The sums are added in different orders: equal to far below their rounding.
echo "$z $g" | awk '{ for (k = 1; k <= 5; ++k) if ((($k - $(k + 5)) ^ 2) > 1e-8) { print "the two files disagree"; exit 1 } }'

for cores in "$CORE" "$(all_cores)"; do
  CORES=$cores
  job_added_in_turn make.zpf copy.zpf make.inp store.inp
  zw=$(added 1 zbase zjob) gw=$(added 1 pbase pjob)
  printf 'cores %s, time the write adds: COPY %.3f s, gretl store %.3f s, ratio %s\n' "$cores" "$zw" "$gw" "$(ratio "$zw" "$gw")"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
