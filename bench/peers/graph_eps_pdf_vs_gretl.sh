#!/usr/bin/env bash
# One series of 10^5 entries (a Gaussian random walk) drawn as a line graph
# and written as EPS and as PDF, whole process, several runs in turn;
# prints the medians and their ratio. zoltv9_pro reads little-endian
# doubles by DATA(FORMAT=BIN) and saves the graph with GSAVE(FORMAT=PORTRAIT)
# and GSAVE(FORMAT=PDF) (GhostScript makes the PDF); gretl reads its binary
# data file (.gdtb) and its gnuplot command writes both files (the
# postscript eps and pdfcairo terminals). Installs gretl, gnuplot and
# GhostScript when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_gnuplot
command -v gs >/dev/null || apt_install ghostscript
need_python python3-numpy
"$PY" - "$work" <<'PY'
import sys
import numpy as np
w = sys.argv[1]
y = np.cumsum(np.random.default_rng(62).normal(size=100000))
y.astype("<f8").tofile(w + "/walk.bin")
np.savetxt(w + "/walk.csv", y, header="y", comments="", fmt="%.17g")
PY
cat > "$work/graph.zpf" <<ZPF
ALLOCATE 100000
OPEN DATA $work/walk.bin
DATA(FORMAT=BIN,ORG=COL) 1 100000 Y
GSAVE(FORMAT=PORTRAIT) "$work/z*.eps"
GRAPH 1
# Y
GSAVE(FORMAT=PDF) "$work/z*.pdf"
GRAPH 1
# Y
ZPF
gretl_store "$work/walk.csv" "$work/walk.gdtb"
cat > "$work/graph.inp" <<INP
open $work/walk.gdtb --quiet
setobs 1 1 --time-series
gnuplot y --time-series --with-lines --output="$work/g.eps"
gnuplot y --time-series --with-lines --output="$work/g.pdf"
INP
time_in_turn z '"$ZOLT" -RUN "$work/graph.zpf"' g 'gretlcli -b "$work/graph.inp"'
for f in z1.eps z2.pdf g.eps g.pdf; do [ -s "$work/$f" ] || { echo "no $f was written" >&2; exit 1; }; done
printf 'GRAPH of 10^5 entries to EPS and PDF, median of %d runs\n' "$RUNS"
printf '  zoltv9_pro (GhostScript for the PDF) %.3f s\n' "$z"
printf '  gretl gnuplot                        %.3f s  (%s x zoltv9_pro)\n' "$g" "$(ratio "$g" "$z")"
