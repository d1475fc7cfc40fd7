#!/usr/bin/env bash
# BFGS on the 100-dimensional extended Rosenbrock function with an analytic
# gradient from (-1.2, 1, -1.2, 1, ...): the engine (bench_estimation,
# BM_BFGSExtendedRosenbrock) against scipy.optimize.minimize(method="BFGS",
# jac=True) on the same start, several times in turn. Prints the median
# wall-clock and CPU time per iteration of each and their ratios (on a
# loaded machine the CPU times are the steadier figures), the iteration counts, and the heap
# calls made inside the engine's iteration loop (must be 0). scipy runs
# with one BLAS thread, as the engine runs on one: a thread pool for
# 100 x 100 products only adds waiting. Installs scipy when missing. Not
# run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
RUNS="${RUNS:-7}"
BENCH="${BENCH:-build/bench/bench_estimation}"
ZOLT_JOBS="${ZOLT_JOBS:-2}" build_when_missing "$BENCH"
need_python python3-scipy
make_workdir

cat > "$work/bfgs.py" <<'PY'
import time
import numpy as np
from scipy.optimize import minimize
n = 100
def f(x):
    a = 1.0 - x[0::2]
    b = x[1::2] - x[0::2]**2
    g = np.empty_like(x)
    g[0::2] = -2.0*a - 400.0*x[0::2]*b
    g[1::2] = 200.0*b
    return np.sum(a*a + 100.0*b*b), g
x0 = np.tile([-1.2, 1.0], n // 2)
t0 = time.perf_counter()
c0 = time.thread_time()
r = minimize(f, x0, method="BFGS", jac=True)
c = time.thread_time() - c0
t = time.perf_counter() - t0
print(1e6 * t / r.nit, 1e6 * c / r.nit, r.nit, r.fun)
PY

for f in zi zc pi pc zn pn za; do : > "$work/$f"; done
for _ in $(seq "$RUNS"); do
  "$BENCH" --benchmark_filter=BM_BFGSExtendedRosenbrock --benchmark_min_time=0.2 --benchmark_format=json \
    2>/dev/null > "$work/run.json"
  read -r us cpu nit heap < <("$PY" -c '
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
print(b["us_per_iteration"], b["cpu_us_per_iteration"], b["iterations_per_run"], b["heap_calls_in_loop"])' "$work/run.json")
  echo "$us" >> "$work/zi"; echo "$cpu" >> "$work/zc"; echo "$nit" >> "$work/zn"; echo "$heap" >> "$work/za"
  read -r us cpu nit fun < <(OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 "$PY" "$work/bfgs.py")
  echo "$us" >> "$work/pi"
  echo "$cpu" >> "$work/pc"
  echo "$nit" >> "$work/pn"
done
zi=$(median < "$work/zi"); pi=$(median < "$work/pi"); zc=$(median < "$work/zc"); pc=$(median < "$work/pc")
echo "BFGS, 100-d extended Rosenbrock: engine $(median < "$work/zn") iterations, scipy $(median < "$work/pn") iterations"
printf 'wall per iteration: engine %.2f us, scipy %.2f us; scipy/engine %.1f\n' "$zi" "$pi" "$(echo "$pi / $zi" | bc -l)"
printf 'CPU per iteration:  engine %.2f us, scipy %.2f us; scipy/engine %.1f\n' "$zc" "$pc" "$(echo "$pc / $zc" | bc -l)"
echo "heap calls inside the engine's iteration loop: $(sort -u "$work/za" | tr '\n' ' ')"
