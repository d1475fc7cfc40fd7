#!/usr/bin/env bash
# Reading a compressed version-5 MAT file holding a 10^6 x 10 matrix of
# normal doubles (written by scipy.io.savemat), whole process, several
# times in turn: zoltv9_pro's DATA(FORMAT=MAT,ORG=COL) next to
# scipy.io.loadmat (Python start-up included). Prints the median times,
# their ratio and the peak memory of each. Installs scipy when missing.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-numpy python3-scipy

"$PY" - "$work" <<'PY'
import sys
import numpy as np
import scipy.io
rng = np.random.default_rng(54)
scipy.io.savemat(sys.argv[1] + "/big.mat", {"X": rng.normal(size=(1_000_000, 10))}, do_compression=True)
PY
cat > "$work/read.zpf" <<ZPF
OPEN DATA $work/big.mat
DATA(FORMAT=MAT,ORG=COL) 1 1000000 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10
DISPLAY "sum" X1(1)+X10(1000000)
ZPF
printf 'import scipy.io\nx = scipy.io.loadmat("%s")["X"]\nprint("sum", x[0, 0] + x[-1, 9])\n' \
  "$work/big.mat" > "$work/read.py"

time_in_turn z '"$ZOLT" -RUN "$work/read.zpf"' s '"$PY" "$work/read.py"'
grep -i -E 'sum|error|##' "$work/read.out" | head -n 3 || true
"$PY" "$work/read.py"
zk=$(peak_kb "$ZOLT" -RUN "$work/read.zpf"); sk=$(peak_kb "$PY" "$work/read.py")
printf 'MAT 10^6 x 10 compressed, whole process: DATA %.3f s, scipy.io.loadmat %.3f s, ratio %s\n' \
  "$z" "$s" "$(ratio "$z" "$s")"
printf 'peak memory: DATA %d MB, scipy.io.loadmat %d MB\n' "$((zk / 1024))" "$((sk / 1024))"
