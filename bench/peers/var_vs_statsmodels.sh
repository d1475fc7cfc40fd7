#!/usr/bin/env bash
# A VAR(4) with a constant of 6 series x 100,000 entries: ESTIMATE(NOPRINT)
# run whole-process by zoltv9_pro, statsmodels' VAR.fit(4, trend='c') and
# numpy lstsq on the same regressors, each reading the same CSV, several
# times in turn; prints the median times and the ratios. Then 10,000
# KALMAN updates of the estimated system in a DO loop, timed as the
# program with the loop minus the program without it. Installs
# statsmodels when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-statsmodels

var_csv "$work/var.csv" 100000 1

load='ALLOCATE 100000
OPEN DATA '"$work"'/var.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 y1 y2 y3 y4 y5 y6
SYSTEM
VARIABLES y1 y2 y3 y4 y5 y6
LAGS 1 TO 4
DET CONSTANT
END(SYSTEM)'
printf '%s\nESTIMATE(NOPRINT)\nDISPLAY *.######## %%BETASYS(1) %%BETASYS(25)\n' "$load" > "$work/var.zpf"
printf '%s\n' "$load" > "$work/base.zpf"
printf '%s\nESTIMATE(NOPRINT) 5 90000\n' "$load" > "$work/est.zpf"
printf '%s\nESTIMATE(NOPRINT) 5 90000\nDO i = 1,10000\n  KALMAN\nEND DO\nDISPLAY %%REGEND()\n' "$load" \
  > "$work/kalman.zpf"
cat > "$work/sm.py" <<PY
import numpy as np
from statsmodels.tsa.api import VAR
y = np.loadtxt("$work/var.csv", skiprows=1, delimiter=",")
p = VAR(y).fit(4, trend="c").params
print("%.8f %.8f" % (p[1, 0], p[0, 0]))
PY
cat > "$work/np.py" <<PY
import numpy as np
y = np.loadtxt("$work/var.csv", skiprows=1, delimiter=",")
T = len(y)
X = np.hstack([y[4 - l:T - l] for l in range(1, 5)] + [np.ones((T - 4, 1))])
b = np.linalg.lstsq(X, y[4:], rcond=None)[0]
print("%.8f %.8f" % (b[0, 0], b[-1, 0]))
PY
cat > "$work/load.py" <<PY
import numpy as np
y = np.loadtxt("$work/var.csv", skiprows=1, delimiter=",")
PY

: > "$work/z"; : > "$work/s"; : > "$work/n"; : > "$work/b"; : > "$work/l"; : > "$work/e"; : > "$work/k"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/var.zpf" >> "$work/z"
  seconds "$PY" "$work/sm.py" >> "$work/s"
  seconds "$PY" "$work/np.py" >> "$work/n"
  seconds "$ZOLT" -RUN "$work/base.zpf" >> "$work/b"
  seconds "$PY" "$work/load.py" >> "$work/l"
  seconds "$ZOLT" -RUN "$work/est.zpf" >> "$work/e"
  seconds "$ZOLT" -RUN "$work/kalman.zpf" >> "$work/k"
done
echo "zoltv9_pro: $(tail -n 1 "$work/var.out")"
echo "statsmodels: $("$PY" "$work/sm.py")"
echo "numpy: $("$PY" "$work/np.py")"
z=$(median < "$work/z"); s=$(median < "$work/s"); n=$(median < "$work/n")
b=$(median < "$work/b"); l=$(median < "$work/l"); e=$(median < "$work/e"); k=$(median < "$work/k")
printf 'VAR(4), 6 x 100000, whole process: zoltv9_pro %.3f s, statsmodels %.3f s, numpy lstsq %.3f s\n' "$z" "$s" "$n"
printf '  ratios: zoltv9_pro/statsmodels %.2f, zoltv9_pro/numpy %.2f\n' \
  "$(echo "$z / $s" | bc -l)" "$(echo "$z / $n" | bc -l)"
printf 'estimation alone (minus reading the CSV): zoltv9_pro %.3f s, statsmodels %.3f s, numpy %.3f s\n' \
  "$(echo "$z - $b" | bc -l)" "$(echo "$s - $l" | bc -l)" "$(echo "$n - $l" | bc -l)"
printf '10000 KALMAN updates in a DO loop: %.3f s\n' "$(echo "$k - $e" | bc -l)"
