#!/usr/bin/env bash
# FILTER(TYPE=HP) over 10^6 entries, run whole-process by zoltv9_pro and by
# python3 with statsmodels' hpfilter (a sparse solve) on the same data,
# several times in turn; prints the median times and their ratio. Then
# DIFF(D=0.4) over the same 10^6 entries (the values and the binomial
# weights transformed on 2^21 points, their product transformed back)
# beside numpy.fft doing the same, and the cost of the DIFF alone
# (the program with it less the program without it). Installs the python
# packages when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-numpy python3-statsmodels

# The same series in both: a trend, a slow cycle and a fast one.
data='SET x = 0.001*t + 10.0*sin(t/5000.0) + sin(0.7*t)'
pydata='import numpy as np
t = np.arange(1, 1000001, dtype=float)
x = 0.001*t + 10.0*np.sin(t/5000.0) + np.sin(0.7*t)'
printf 'ALLOCATE 1000000\n%s\nFILTER(TYPE=HP,TUNING=1600) x / h\nDISPLAY *.######## h(1) h(500000) h(1000000)\n' \
  "$data" > "$work/hp.zpf"
printf 'ALLOCATE 1000000\n%s\nDIFF(D=0.4) x / f\nDISPLAY *.######## f(1) f(500000) f(1000000)\n' \
  "$data" > "$work/frac.zpf"
printf 'ALLOCATE 1000000\n%s\nDISPLAY *.######## x(1) x(500000) x(1000000)\n' "$data" > "$work/none.zpf"
cat > "$work/hp.py" <<PY
$pydata
from statsmodels.tsa.filters.hp_filter import hpfilter
cycle, trend = hpfilter(x, lamb=1600)
print('%.8f %.8f %.8f' % (trend[0], trend[499999], trend[-1]))
PY
cat > "$work/frac.py" <<PY
$pydata
n = len(x)
N = 2 * 2**int(np.ceil(np.log2(n)))
k = np.arange(1, n)
w = np.concatenate(([1.0], np.cumprod((k - 1 - 0.4) / k)))
f = np.fft.irfft(np.fft.rfft(x, N) * np.fft.rfft(w, N), N)
print('%.8f %.8f %.8f' % (f[0], f[499999], f[n-1]))
PY


for f in zh ph zf pf zn; do : > "$work/$f"; done
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/hp.zpf" >> "$work/zh"
  seconds "$PY" "$work/hp.py" >> "$work/ph"
  seconds "$ZOLT" -RUN "$work/frac.zpf" >> "$work/zf"
  seconds "$PY" "$work/frac.py" >> "$work/pf"
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/zn"
done
echo "HP trend at entries 1, 500000, 10^6:"
echo "  zoltv9_pro  $(tail -n 1 "$work/hp.out")"
echo "  statsmodels $("$PY" "$work/hp.py")"
echo "(1-L)^0.4 at entries 1, 500000, 10^6:"
echo "  zoltv9_pro  $(tail -n 1 "$work/frac.out")"
echo "  numpy       $("$PY" "$work/frac.py")"
zh=$(median < "$work/zh"); ph=$(median < "$work/ph"); zf=$(median < "$work/zf"); pf=$(median < "$work/pf")
zn=$(median < "$work/zn")
printf 'HP over 10^6, whole process: zoltv9_pro %.3f s, statsmodels %.3f s, ratio %.2f\n' "$zh" "$ph" "$(echo "$zh / $ph" | bc -l)"
printf 'DIFF(D=0.4) over 10^6, whole process: zoltv9_pro %.3f s, numpy %.3f s, ratio %.2f\n' "$zf" "$pf" "$(echo "$zf / $pf" | bc -l)"
printf 'the data alone: %.3f s; HP itself %.3f s; DIFF(D=0.4) itself %.3f s\n' "$zn" "$(echo "$zh - $zn" | bc -l)" \
  "$(echo "$zf - $zn" | bc -l)"
