#!/usr/bin/env bash
# STATS(NOPRINT) over a 10^7-entry series against numpy's mean and var and
# scipy.stats' skew and kurtosis (bias-corrected) on the same values. The
# time of one STATS is that of a whole run with ten of them less a run
# without them (the series is built by SET in both), divided by ten;
# numpy's is timed inside one Python process around the four calls.
# Several runs in turn; prints the medians and their ratio. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-numpy python3-scipy

formula='sin(t*0.001)**3 + 0.000001*t'
{
  printf 'ALLOCATE 10000000\nSET x = %s\n' "$formula"
  for _ in $(seq 10); do echo 'STATS(NOPRINT) x'; done
  echo 'DISPLAY *.########## %MEAN %VARIANCE %SKEWNESS %KURTOSIS'
} > "$work/stats.zpf"
printf 'ALLOCATE 10000000\nSET x = %s\n' "$formula" > "$work/data.zpf"
cat > "$work/peer.py" <<'PY'
import time
import numpy as np
import scipy.stats as st
t = np.arange(1, 10**7 + 1, dtype=float)
x = np.sin(t * 0.001) ** 3 + 0.000001 * t
t0 = time.perf_counter()
r = (x.mean(), x.var(ddof=1), st.skew(x, bias=False), st.kurtosis(x, bias=False))
t1 = time.perf_counter()
print(t1 - t0)
print(*("%.10f" % v for v in r))
PY


: > "$work/z"; : > "$work/d"; : > "$work/p"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/stats.zpf" >> "$work/z"
  seconds "$ZOLT" -RUN "$work/data.zpf" >> "$work/d"
  "$PY" "$work/peer.py" > "$work/peer.out"
  head -n 1 "$work/peer.out" >> "$work/p"
done
tail -n 1 "$work/stats.out"
tail -n 1 "$work/peer.out"
z=$(median < "$work/z"); d=$(median < "$work/d"); p=$(median < "$work/p")
s=$(echo "($z - $d) / 10" | bc -l)
printf 'whole run with ten STATS %.3f s, without %.3f s\n' "$z" "$d"
printf 'STATS over 10^7 entries: zoltv9_pro %.3f s, numpy+scipy %.3f s, ratio %.2f\n' "$s" "$p" "$(echo "$s / $p" | bc -l)"
