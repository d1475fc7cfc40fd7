#!/usr/bin/env bash
# 10^6 x-y pairs (x and y correlated Gaussians) drawn as dots into a
# 720 x 540 PNG, whole process, several runs in turn; prints the medians
# and their ratios. Each program reads the numbers from its fastest file
# form: zoltv9_pro little-endian doubles by DATA(FORMAT=BIN), gretl its
# binary data file (.gdtb) and the gnuplot command with the pngcairo
# terminal, matplotlib (Agg) a NumPy .npy file. Installs gretl, gnuplot
# and matplotlib when missing. Not run by the tests.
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
rng = np.random.default_rng(63)
x = rng.normal(size=1000000)
y = 0.6 * x + 0.8 * rng.normal(size=1000000)
np.column_stack([x, y]).T.astype("<f8").tofile(w + "/xy.bin")
np.save(w + "/xy.npy", np.column_stack([x, y]))
np.savetxt(w + "/xy.csv", np.column_stack([x, y]), header="x,y", comments="", delimiter=",", fmt="%.17g")
PY
cat > "$work/scatter.zpf" <<ZPF
ALLOCATE 1000000
OPEN DATA $work/xy.bin
DATA(FORMAT=BIN,ORG=COL) 1 1000000 X Y
GSAVE(FORMAT=PNG) "$work/z*.png"
SCATTER(STYLE=DOT)
# X Y
ZPF
gretl_store "$work/xy.csv" "$work/xy.gdtb"
cat > "$work/scatter.inp" <<INP
open $work/xy.gdtb --quiet
gnuplot y x --output="$work/g.png" { set terminal pngcairo size 720,540; set style data dots; }
INP
cat > "$work/scatter.py" <<PY
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
xy = np.load("$work/xy.npy")
fig = plt.figure(figsize=(7.2, 5.4), dpi=100)
plt.plot(xy[:, 0], xy[:, 1], ",", linestyle="none")
fig.savefig("$work/m.png")
PY
time_in_turn z '"$ZOLT" -RUN "$work/scatter.zpf"' g 'gretlcli -b "$work/scatter.inp"' m '"$PY" "$work/scatter.py"'
for f in z1.png g.png m.png; do [ -s "$work/$f" ] || { echo "no $f was written" >&2; exit 1; }; done
printf 'SCATTER(STYLE=DOT) of 10^6 pairs to PNG, median of %d runs\n' "$RUNS"
printf '  zoltv9_pro            %.3f s\n' "$z"
printf '  gretl gnuplot (cairo) %.3f s  (%s x zoltv9_pro)\n' "$g" "$(ratio "$g" "$z")"
printf '  matplotlib Agg        %.3f s  (%s x zoltv9_pro)\n' "$m" "$(ratio "$m" "$z")"
