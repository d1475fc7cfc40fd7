#!/usr/bin/env bash
# IMPULSE of a 6-variable VAR(4) with a constant (1,000 entries): 48 steps,
# every orthogonalised shock (Choleski factor of %SIGMA), against
# statsmodels' VARResults.irf(48).orth_irfs on the same estimates, each
# timed in-process: for zoltv9_pro a run with 1,001 IMPULSEs in a DO loop
# less a run with one, divided by 1,000; for statsmodels the median of
# perf_counter over repeated calls. Medians of several runs in turn; prints
# both times, their ratio and one response from each as a check. Installs
# statsmodels when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-statsmodels

var_csv "$work/var.csv" 1000 48

setup='ALLOCATE 1000
OPEN DATA '"$work"'/var.csv
DATA(FORMAT=CDF,ORG=COL) 1 1000 y1 y2 y3 y4 y5 y6
SYSTEM(MODEL=vm)
VARIABLES y1 y2 y3 y4 y5 y6
LAGS 1 TO 4
DET CONSTANT
END(SYSTEM)
ESTIMATE(NOPRINT)
DECLARE RECTANGULAR resp'
impulse='IMPULSE(MODEL=vm,STEPS=48,CV=%SIGMA,FLATTEN=resp,NOPRINT)'
printf '%s\n%s\nDISPLAY *.############ resp(7,2)\n' "$setup" "$impulse" > "$work/one.zpf"
printf '%s\n%s\nDO i = 1,1000\n%s\nEND DO\nDISPLAY *.############ resp(7,2)\n' "$setup" "$impulse" "$impulse" \
  > "$work/many.zpf"
cat > "$work/sm.py" <<PY
import time
import numpy as np
from statsmodels.tsa.api import VAR
y = np.loadtxt("$work/var.csv", skiprows=1, delimiter=",")
res = VAR(y).fit(4, trend="c")
times = []
for _ in range(200):
    t0 = time.perf_counter()
    r = res.irf(48).orth_irfs
    times.append(time.perf_counter() - t0)
# Shock 2 on equation 1 at step 2 with the factor of the ML covariance.
check = (res.ma_rep(1)[1] @ np.linalg.cholesky(res.sigma_u_mle))[0, 1]
print(sorted(times)[len(times) // 2], "%.12f" % check)
PY

: > "$work/o"; : > "$work/m"; : > "$work/s"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
  seconds "$ZOLT" -RUN "$work/many.zpf" >> "$work/m"
  read -r t check < <(OPENBLAS_NUM_THREADS=1 "$PY" "$work/sm.py")
  echo "$t" >> "$work/s"
done
z=$(echo "($(median < "$work/m") - $(median < "$work/o")) / 1000" | bc -l)
s=$(median < "$work/s")
echo "check (shock 2, equation 1, step 2): zoltv9_pro $(tail -n 1 "$work/one.out" | tr -d ' '), statsmodels $check"
printf 'IMPULSE, 6-variable VAR(4), 48 steps, every shock, in-process: zoltv9_pro %.3f ms, statsmodels %.3f ms, ratio %.3f (goal: at most 1)\n' \
  "$(echo "$z * 1000" | bc -l)" "$(echo "$s * 1000" | bc -l)" "$(echo "$z / $s" | bc -l)"
