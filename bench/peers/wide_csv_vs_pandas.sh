#!/usr/bin/env bash
# A wide delimited file: ROWS lines of COLS numbers "%.6f" under a heading
# line V1 .. VCOLS (default 10^5 x 500, 450 MB), read whole by
# zoltv9_pro's DATA(FORMAT=CDF,ORG=COL) and by pandas.read_csv with its C
# engine. Whole processes, run in turn RUNS times (default 5): pinned to
# one core (CORE, default 1), then on all cores; prints the medians of wall
# and cpu seconds and of peak memory, with the ratios. Stops when the two
# read different first and last cells. Prints the load average, since the
# figures depend on it. The file is kept in WIDE_FILE when that is set
# (made when missing). Installs pandas when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-numpy python3-pandas
ROWS="${ROWS:-100000}"
COLS="${COLS:-500}"
case $ZOLT in /*) ;; *) ZOLT="$PWD/$ZOLT" ;; esac
file="${WIDE_FILE:-$work/wide.csv}"
if [ ! -s "$file" ]; then
  "$PY" - "$ROWS" "$COLS" "$file" <<'PY'
import sys
import numpy as np
rows, cols, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = np.random.default_rng(97)
with open(out, "w") as f:
    f.write(",".join("V%d" % (j + 1) for j in range(cols)) + "\n")
    for start in range(0, rows, 100):
        np.savetxt(f, rng.normal(size=(min(100, rows - start), cols)), fmt="%.6f", delimiter=",")
PY
fi
cd "$work"
printf 'ALLOCATE %s\nOPEN DATA %s\nDATA(FORMAT=CDF,ORG=COL)\nDISPLAY *.###### V1(1) V%s(%s)\n' \
  "$ROWS" "$file" "$COLS" "$ROWS" > wide.zpf
printf 'import pandas as pd\nd = pd.read_csv("%s", engine="c")\nprint("%%.6f %%.6f" %% (d.iloc[0, 0], d.iloc[-1, -1]))\n' \
  "$file" > wide.py

"$ZOLT" -RUN wide.zpf >/dev/null
zsays=$(tail -n 1 wide.out | awk '{print $1, $2}')
psays=$("$PY" wide.py)
printf '%s  (zoltv9_pro)\n%s  (pandas)\n' "$zsays" "$psays"
[ "$zsays" = "$psays" ] || { echo "the two read different cells"; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for cores in "${CORE:-1}" "$(all_cores)"; do
  CORES=$cores
  rm -f zolt pandas
  for _ in $(seq "$RUNS"); do
    pinned_run zolt "$ZOLT" -RUN wide.zpf
    pinned_run pandas "$PY" wide.py
  done
  printf 'cores %s, %s x %s, %s MB: zoltv9_pro wall %.2f s, cpu %.2f s, peak %.0f MiB; pandas %.2f s, %.2f s, %.0f MiB; ratios %s, %s, %s\n' \
    "$cores" "$ROWS" "$COLS" "$(( $(stat -c %s "$file") / 1000000 ))" \
    "$(median_column zolt 1)" "$(median_column zolt 2)" "$(echo "$(median_column zolt 3) / 1024" | bc -l)" \
    "$(median_column pandas 1)" "$(median_column pandas 2)" "$(echo "$(median_column pandas 3) / 1024" | bc -l)" \
    "$(ratio "$(median_column zolt 1)" "$(median_column pandas 1)")" \
    "$(ratio "$(median_column zolt 2)" "$(median_column pandas 2)")" \
    "$(ratio "$(median_column zolt 3)" "$(median_column pandas 3)")"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
