#!/usr/bin/env bash
# ORDER of 10^7 values against numpy's sort of the same values: both make
# x(t) = frac(0.6180339887498949 t), t = 1 .. 10^7, and sort it; whole
# process, pinned to one core (CORE, default 2) and then on every core,
# medians of RUNS (default 5) runs in turn. Each side also runs without the
# sort, so the sort's own time shows beside the whole, and the memory
# ORDER adds to zoltv9_pro (peak resident; numpy's sort returns a new
# array of the data's size, under the peak of making the data). Both print the 1st, 5,000,000th and last sorted
# value, which must agree. Prints the load average: the machine's other
# work moves the figures. Installs numpy when missing. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-numpy
CORE="${CORE:-2}"
absolute_zolt
cd "$work"

printf 'ALLOCATE 10000000\nSET x = %%FRAC(0.6180339887498949*t)\nORDER x\nDISPLAY *.################ x(1) x(5000000) x(10000000)\n' \
  > sort.zpf
printf 'ALLOCATE 10000000\nSET x = %%FRAC(0.6180339887498949*t)\nDISPLAY *.################ x(1) x(5000000) x(10000000)\n' \
  > make.zpf
cat > sort.py <<'PY'
import sys
import numpy as np
x = np.modf(np.arange(1, 10000001) * 0.6180339887498949)[0]
if sys.argv[1] == 'sort':
    x = np.sort(x)
print('%.16f %.16f %.16f' % (x[0], x[4999999], x[-1]))
PY

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$ZOLT" -RUN sort.zpf >/dev/null
z=$(tail -n 1 sort.out | xargs)
p=$("$PY" sort.py sort)
echo "sorted x(1), x(5000000), x(10^7): zoltv9_pro $z; numpy $p"
[ "$z" = "$p" ] || { echo "the two programs disagree"; exit 1; }
for cores in "$CORE" "$(all_cores)"; do
  CORES=$cores
  rm -f zs zm ps pm
  for _ in $(seq "$RUNS"); do
    pinned_run zs "$ZOLT" -RUN sort.zpf
    pinned_run ps "$PY" sort.py sort
    pinned_run zm "$ZOLT" -RUN make.zpf
    pinned_run pm "$PY" sort.py make
  done
  zsort=$(echo "$(median_column zs 1) - $(median_column zm 1)" | bc -l)
  psort=$(echo "$(median_column ps 1) - $(median_column pm 1)" | bc -l)
  printf 'cores %s, whole process: zoltv9_pro %.3f s, numpy %.3f s, ratio %s; the sort alone: %.3f s, %.3f s, ratio %s\n' \
    "$cores" "$(median_column zs 1)" "$(median_column ps 1)" "$(ratio "$(median_column zs 1)" "$(median_column ps 1)")" \
    "$zsort" "$psort" "$(ratio "$zsort" "$psort")"
  printf '  memory the sort adds to zoltv9_pro: %s KiB (the data: 78125 KiB)\n' \
    "$(echo "$(median_column zs 3) - $(median_column zm 3)" | bc)"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
