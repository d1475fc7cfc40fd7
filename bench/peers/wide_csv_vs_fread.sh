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
absolute_zolt
file="${WIDE_FILE:-$work/wide.csv}"
wide_csv "$file" "$ROWS" "$COLS"
cd "$work"
wide_program "$file" "$ROWS" "$COLS" > wide.zpf
printf 'library(data.table)\nsetDTthreads(2)\nd <- fread("%s")\ncat(sprintf("%%.6f", c(d[[1]][1], d[[%s]][%s])), "\\n")\n' \
  "$file" "$COLS" "$ROWS" > wide.R

show_load
pinned_in_turn zolt "'$ZOLT' -RUN wide.zpf" fread 'Rscript wide.R'
"$ZOLT" -RUN wide.zpf >/dev/null
printf '%s  (zoltv9_pro)\n' "$(tail -n 1 wide.out)"
printf '%s  (fread)\n' "$(Rscript wide.R)"
printf '%s x %s, %s MB: ' "$ROWS" "$COLS" "$(( $(stat -c %s "$file") / 1000000 ))"
wall_cpu_peak_ratios zolt fread fread
show_load
