#!/usr/bin/env bash
# Reading a Stata file of 10^6 observations of ten normal doubles (release
# 118, written by pandas.to_stata), whole process, several times in turn:
# zoltv9_pro's DATA(FORMAT=DTA,ORG=COL) next to pandas.read_stata (Python
# start-up included). Prints the median times, their ratio and the peak
# memory of each. Installs pandas when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-numpy python3-pandas

"$PY" - "$work" <<'PY'
import sys
import numpy as np
import pandas as pd
rng = np.random.default_rng(54)
x = rng.normal(size=(1_000_000, 10))
pd.DataFrame(x, columns=[f"X{j}" for j in range(1, 11)]).to_stata(
    sys.argv[1] + "/big.dta", write_index=False, version=118)
PY
cat > "$work/read.zpf" <<ZPF
OPEN DATA $work/big.dta
DATA(FORMAT=DTA,ORG=COL) 1 1000000 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10
DISPLAY "sum" X1(1)+X10(1000000)
ZPF
printf 'import pandas as pd\nx = pd.read_stata("%s")\nprint("sum", x["X1"].iloc[0] + x["X10"].iloc[-1])\n' \
  "$work/big.dta" > "$work/read.py"

time_in_turn z '"$ZOLT" -RUN "$work/read.zpf"' p '"$PY" "$work/read.py"'
grep -i -E 'sum|error|##' "$work/read.out" | head -n 3 || true
"$PY" "$work/read.py"
zk=$(peak_kb "$ZOLT" -RUN "$work/read.zpf"); pk=$(peak_kb "$PY" "$work/read.py")
printf 'DTA 10^6 x 10, whole process: DATA %.3f s, pandas.read_stata %.3f s, ratio %s\n' \
  "$z" "$p" "$(ratio "$z" "$p")"
printf 'peak memory: DATA %d MB, pandas.read_stata %d MB\n' "$((zk / 1024))" "$((pk / 1024))"
