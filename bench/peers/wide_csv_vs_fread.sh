#!/usr/bin/env bash
# A very wide delimited file: ROWS lines of COLS numbers "%.6f" under a
# heading line V1 .. VCOLS (default 10^4 x 10^4, 950 MB), read whole by
# zoltv9_pro's DATA(FORMAT=CDF,ORG=COL) and by R data.table's fread with
# two threads. Whole process, each pinned to the same two cores (CORES,
# default 0,1), run in turn: medians of RUNS (default 5) runs of wall and
# cpu (user + sys) seconds and of peak memory, with the ratios. Both print
# two cells, so a difference shows. Prints the load average, since the
# figures depend on it. The file is kept in WIDE_FILE when that is set
# (made when missing). Installs the peer when missing. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need=()
command -v Rscript >/dev/null || need+=(r-base-core)
Rscript -e 'library(data.table)' >/dev/null 2>&1 || need+=(r-cran-data.table)
[ "${#need[@]}" -eq 0 ] || apt_install "${need[@]}"
need_python python3-numpy
ROWS="${ROWS:-10000}"
COLS="${COLS:-10000}"
CORES="${CORES:-0,1}"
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
printf 'library(data.table)\nsetDTthreads(2)\nd <- fread("%s")\ncat(sprintf("%%.6f", c(d[[1]][1], d[[%s]][%s])), "\\n")\n' \
  "$file" "$COLS" "$ROWS" > wide.R

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f zolt fread
for _ in $(seq "$RUNS"); do
  pinned_run zolt "$ZOLT" -RUN wide.zpf
  pinned_run fread Rscript wide.R
done
"$ZOLT" -RUN wide.zpf >/dev/null
printf '%s  (zoltv9_pro)\n' "$(tail -n 1 wide.out)"
printf '%s  (fread)\n' "$(Rscript wide.R)"
printf '%s x %s, %s MB: zoltv9_pro wall %.2f s, cpu %.2f s, peak %.0f MiB; fread %.2f s, %.2f s, %.0f MiB; ratios %s, %s, %s\n' \
  "$ROWS" "$COLS" "$(( $(stat -c %s "$file") / 1000000 ))" \
  "$(median_column zolt 1)" "$(median_column zolt 2)" "$(echo "$(median_column zolt 3) / 1024" | bc -l)" \
  "$(median_column fread 1)" "$(median_column fread 2)" "$(echo "$(median_column fread 3) / 1024" | bc -l)" \
  "$(ratio "$(median_column zolt 1)" "$(median_column fread 1)")" \
  "$(ratio "$(median_column zolt 2)" "$(median_column fread 2)")" \
  "$(ratio "$(median_column zolt 3)" "$(median_column fread 3)")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
