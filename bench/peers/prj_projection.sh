#!/usr/bin/env bash
# PRJ with STDERRS and CDF after the OLS of 10^6 entries on ten normal
# regressors and a constant (the fit of linreg_vs_gretl.sh): a run with
# twenty-one PRJs less a run with one, divided by twenty, gives one PRJ once the
# fit exists; medians of several runs in turn. numpy's same projection
# (x'b, sqrt(s2 x'Vx + s2), the normal CDF) on the same sizes is timed
# beside it. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-numpy python3-scipy

fit() {
  regression_data
  echo 'LINREG(NOPRINT) y'
  echo "$regression_card"
}
{ fit; for _ in $(seq 21); do echo "PRJ(STDERRS=sd,CDF=p) fit"; done; } > "$work/many.zpf"
{ fit; echo 'PRJ(STDERRS=sd,CDF=p) fit'; } > "$work/one.zpf"
cat > "$work/prj_peer.py" <<'PY'
import time, numpy as np
from scipy.special import ndtr
rs = np.random.default_rng(1)
n, k = 1000000, 11
X = np.column_stack([np.ones(n), rs.standard_normal((n, k - 1))])
V = np.linalg.inv(X.T @ X); b = rs.standard_normal(k); s2 = 1.0
best = []
for _ in range(5):
    t0 = time.perf_counter()
    z = X @ b
    q = np.einsum('ij,ij->i', X @ V, X)
    sd = np.sqrt(s2 * q + s2)
    p = ndtr(z)
    best.append(time.perf_counter() - t0)
print(sorted(best)[2])
PY


: > "$work/m"; : > "$work/o"; : > "$work/n"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/many.zpf" >> "$work/m"
  seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
  /usr/bin/python3 "$work/prj_peer.py" >> "$work/n"
done
m=$(median < "$work/m"); o=$(median < "$work/o"); n=$(median < "$work/n")
z=$(echo "($m - $o) / 20" | bc -l)
printf 'PRJ(STDERRS,CDF), 10^6 x 11: zoltv9_pro %.1f ms, numpy %.1f ms, ratio %.2f (goal: at most 60 ms)\n' \
  "$(echo "$z * 1000" | bc -l)" "$(echo "$n * 1000" | bc -l)" "$(echo "$z / $n" | bc -l)"
