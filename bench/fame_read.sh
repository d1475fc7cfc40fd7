#!/usr/bin/env bash
# DATA(FORMAT=FAME) of 1,000 series of 1,000 monthly values each from the
# test suite's fake FAME library (tests/dataio/vendor/fake_fame.c), whole
# process, several runs in turn; prints the median and, beside it, the
# median of the same program without the DATA line (start-up and the
# rest). The fake library answers at once, so the figure is the reader's
# own cost. Builds what is missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/peers/timing.sh
RUNS="${RUNS:-7}"
ZOLT="${ZOLT:-build/zoltv9_pro}"
FAKE=build/tests/vendor/fame
[ -x "$ZOLT" ] && [ -f "$FAKE/libchli.so" ] || ZOLT_TARGETS="zoltv9_pro fake_fame" ./scripts/build.sh >/dev/null
make_workdir
: > "$work/bench.db"
{
  echo 'CALENDAR(M) 1900 1'
  echo 'ALLOCATE 1000'
  echo 'OPEN DATA bench.db'
  printf 'DATA(FORMAT=FAME) /'
  for i in $(seq 1000); do
    printf ' B%d' "$i"
    (( i % 20 == 0 && i < 1000 )) && printf ' $\n'
  done
  echo
  echo 'DISPLAY B1(1) B1000(1000)'
} > "$work/read.zpf"
grep -v '^DATA' "$work/read.zpf" | grep -v '^ B' | grep -v '^DISPLAY' > "$work/base.zpf"
export FAME="$PWD/$FAKE"
unset ZOLT_FAKE_LOG
root=$PWD
cd "$work"
"$root/$ZOLT" -RUN read.zpf
# B1 starts at 1, B1000 at 1000, each rising by 0.5 a month.
grep -q '^ *1 *1499.5$' read.out || { echo "unexpected values:"; cat read.out; exit 1; }
: > r
: > b
for _ in $(seq "$RUNS"); do
  seconds "$root/$ZOLT" -RUN read.zpf >> r
  seconds "$root/$ZOLT" -RUN base.zpf >> b
done
printf 'FAME DATA, 1,000 x 1,000 values: median %.3f s over %d runs (same program without DATA: %.3f s)\n' \
  "$(median < r)" "$RUNS" "$(median < b)"
