#!/usr/bin/env bash
# Autocorrelations of 100 lags over 10^6 entries: CORRELATE(METHOD=YULE)
# run whole-process by zoltv9_pro and statsmodels' acf(fft=True) side by
# side on the same values (a formula both compute), several times in turn;
# prints the median times and their ratio. Then the time of the default
# Burg method on the same series (no peer), and of the program without
# CORRELATE, so that the instruction's own cost shows. Installs
# statsmodels when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-statsmodels

series='SET x = SIN(0.7*T) + 0.5*COS(0.013*T)'
printf 'ALLOCATE 1000000\n%s\nCORRELATE(METHOD=YULE,NUMBER=100,NOPRINT,RESULTS=r) x\nDISPLAY *.######## r(2) r(101)\n' \
  "$series" > "$work/yule.zpf"
printf 'ALLOCATE 1000000\n%s\nCORRELATE(NUMBER=100,NOPRINT,RESULTS=r) x\nDISPLAY *.######## r(2) r(101)\n' \
  "$series" > "$work/burg.zpf"
printf 'ALLOCATE 1000000\n%s\n' "$series" > "$work/base.zpf"
cat > "$work/acf.py" <<'PY'
import numpy as np
from statsmodels.tsa.stattools import acf
t = np.arange(1, 1000001, dtype=float)
x = np.sin(0.7 * t) + 0.5 * np.cos(0.013 * t)
r = acf(x, nlags=100, fft=True)
print("%.8f %.8f" % (r[1], r[100]))
PY


: > "$work/z"; : > "$work/p"; : > "$work/b"; : > "$work/n"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/yule.zpf" >> "$work/z"
  seconds "$PY" "$work/acf.py" >> "$work/p"
  seconds "$ZOLT" -RUN "$work/burg.zpf" >> "$work/b"
  seconds "$ZOLT" -RUN "$work/base.zpf" >> "$work/n"
done
echo "zoltv9_pro: $(tail -n 1 "$work/yule.out")"
echo "statsmodels: $("$PY" "$work/acf.py")"
z=$(median < "$work/z"); p=$(median < "$work/p"); b=$(median < "$work/b"); n=$(median < "$work/n")
printf 'YULE 100 lags of 10^6, whole process: zoltv9_pro %.3f s, statsmodels %.3f s, ratio %.2f\n' \
  "$z" "$p" "$(echo "$z / $p" | bc -l)"
printf 'default BURG 100 lags of 10^6, whole process: %.3f s\n' "$b"
printf 'the program without CORRELATE: %.3f s (YULE alone %.3f s, BURG alone %.3f s)\n' \
  "$n" "$(echo "$z - $n" | bc -l)" "$(echo "$b - $n" | bc -l)"
