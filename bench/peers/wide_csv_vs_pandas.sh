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
absolute_zolt
file="${WIDE_FILE:-$work/wide.csv}"
wide_csv "$file" "$ROWS" "$COLS"
cd "$work"
wide_program "$file" "$ROWS" "$COLS" > wide.zpf
printf 'import pandas as pd\nd = pd.read_csv("%s", engine="c")\nprint("%%.6f %%.6f" %% (d.iloc[0, 0], d.iloc[-1, -1]))\n' \
  "$file" > wide.py

"$ZOLT" -RUN wide.zpf >/dev/null
zsays=$(tail -n 1 wide.out | awk '{print $1, $2}')
psays=$("$PY" wide.py)
printf '%s  (zoltv9_pro)\n%s  (pandas)\n' "$zsays" "$psays"
[ "$zsays" = "$psays" ] || { echo "the two read different cells"; exit 1; }
show_load
for cores in "${CORE:-1}" "$(all_cores)"; do
  CORES=$cores
  pinned_in_turn zolt "'$ZOLT' -RUN wide.zpf" pandas "'$PY' wide.py"
  printf 'cores %s, %s x %s, %s MB: ' "$cores" "$ROWS" "$COLS" "$(( $(stat -c %s "$file") / 1000000 ))"
  wall_cpu_peak_ratios zolt pandas pandas
done
show_load
