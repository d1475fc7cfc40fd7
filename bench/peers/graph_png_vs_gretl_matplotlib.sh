#!/usr/bin/env bash
# One series of 10^6 entries (a Gaussian random walk) drawn as a line graph
# into a 720 x 540 PNG, whole process, several runs in turn; prints the
# medians and their ratios. Each program reads the numbers from its
# fastest file form: zoltv9_pro little-endian doubles by
# DATA(FORMAT=BIN), gretl its binary data file (.gdtb) and the gnuplot
# command with the pngcairo terminal, matplotlib (Agg) a NumPy .npy file.
# Installs gretl, gnuplot and matplotlib when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_gnuplot
need_python python3-numpy python3-matplotlib
"$PY" - "$work" <<'PY'
import sys
import numpy as np
w = sys.argv[1]
y = np.cumsum(np.random.default_rng(61).normal(size=1000000))
y.astype("<f8").tofile(w + "/walk.bin")
np.save(w + "/walk.npy", y)
np.savetxt(w + "/walk.csv", y, header="y", comments="", fmt="%.17g")
PY
cat > "$work/graph.zpf" <<ZPF
ALLOCATE 1000000
OPEN DATA $work/walk.bin
DATA(FORMAT=BIN,ORG=COL) 1 1000000 Y
GSAVE(FORMAT=PNG) "$work/z*.png"
GRAPH 1
# Y
ZPF
gretl_store "$work/walk.csv" "$work/walk.gdtb"
cat > "$work/graph.inp" <<INP
open $work/walk.gdtb --quiet
setobs 1 1 --time-series
gnuplot y --time-series --with-lines --output="$work/g.png" { set terminal pngcairo size 720,540; }
INP
cat > "$work/graph.py" <<PY
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
y = np.load("$work/walk.npy")
fig = plt.figure(figsize=(7.2, 5.4), dpi=100)
plt.plot(y, linewidth=1)
fig.savefig("$work/m.png")
PY
time_in_turn z '"$ZOLT" -RUN "$work/graph.zpf"' g 'gretlcli -b "$work/graph.inp"' m '"$PY" "$work/graph.py"'
for f in z1.png g.png m.png; do [ -s "$work/$f" ] || { echo "no $f was written" >&2; exit 1; }; done
printf 'GRAPH of 10^6 entries to PNG, median of %d runs\n' "$RUNS"
printf '  zoltv9_pro            %.3f s\n' "$z"
printf '  gretl gnuplot (cairo) %.3f s  (%s x zoltv9_pro)\n' "$g" "$(ratio "$g" "$z")"
printf '  matplotlib Agg        %.3f s  (%s x zoltv9_pro)\n' "$m" "$(ratio "$m" "$z")"
