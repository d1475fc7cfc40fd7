#!/usr/bin/env bash
# STEPS: 48-step dynamic forecasts of a 6-variable VAR(4) with a constant
# (1,000 entries), in-process: zoltv9_pro runs STEPS 2,000 times in a DO
# loop, timed as the program with the loop minus the program without it;
# statsmodels times VARResults.forecast(y[-4:], 48) with timeit on the
# same data. Several runs in turn; prints the median time per forecast and
# the ratio. Installs statsmodels when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-statsmodels
loops=2000

var_csv "$work/var.csv" 1000 1

load='ALLOCATE 1100
OPEN DATA '"$work"'/var.csv
DATA(FORMAT=CDF,ORG=COL) 1 1000 y1 y2 y3 y4 y5 y6
DECLARE MODEL m
SYSTEM(MODEL=m)
VARIABLES y1 y2 y3 y4 y5 y6
LAGS 1 TO 4
DET CONSTANT
END(SYSTEM)
ESTIMATE(NOPRINT)
DECLARE RECTANGULAR[SERIES] f
STEPS(MODEL=m,FROM=1001,STEPS=48,RESULTS=f)'
printf '%s\nDISPLAY *.######## f(1,1)(1001) f(6,1)(1048)\n' "$load" > "$work/base.zpf"
printf '%s\nDO i = 1,%d\n  STEPS(MODEL=m,FROM=1001,STEPS=48,RESULTS=f)\nEND DO\n' "$load" "$loops" > "$work/loop.zpf"
cat > "$work/sm.py" <<PY
import timeit
import numpy as np
from statsmodels.tsa.api import VAR
y = np.loadtxt("$work/var.csv", skiprows=1, delimiter=",")
res = VAR(y).fit(4, trend="c")
last = y[-4:]
f = res.forecast(last, 48)
n = $loops
t = min(timeit.repeat(lambda: res.forecast(last, 48), number=n, repeat=3)) / n
print("%.9f %.8f %.8f" % (t, f[0, 0], f[47, 5]))
PY

: > "$work/b"; : > "$work/l"; : > "$work/s"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/base.zpf" >> "$work/b"
  seconds "$ZOLT" -RUN "$work/loop.zpf" >> "$work/l"
  read -r t check1 check2 < <("$PY" "$work/sm.py")
  echo "$t" >> "$work/s"
done
echo "zoltv9_pro forecasts y1(1001) y6(1048): $(tail -n 1 "$work/base.out")"
echo "statsmodels forecasts:                 $check1 $check2"
b=$(median < "$work/b"); l=$(median < "$work/l"); s=$(median < "$work/s")
z=$(echo "($l - $b) / $loops" | bc -l)
printf 'STEPS 48 steps, 6-variable VAR(4), per forecast in-process: zoltv9_pro %.1f us, statsmodels %.1f us\n' \
  "$(echo "$z * 1000000" | bc -l)" "$(echo "$s * 1000000" | bc -l)"
printf '  ratio zoltv9_pro/statsmodels %.2f\n' "$(echo "$z / $s" | bc -l)"
