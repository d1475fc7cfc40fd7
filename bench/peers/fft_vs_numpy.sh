#!/usr/bin/env bash
# RTO, FFT and IFT of 2^20, 10^6 = 2^6 5^6 and the prime 1,000,003
# entries, run whole-process by zoltv9_pro and by python3 with numpy.fft
# on the same data, several times in turn; prints the median times, their
# ratio, and the cost of the transforms alone (each program less the same
# program without the transforms). Installs numpy when missing. Not run by
# the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-numpy

for n in 1048576 1000000 1000003; do
  data="ALLOCATE $n
SET x = 0.001*t + sin(0.7*t) + cos(t/5000.0)
FRE 3 $n"
  pydata="import numpy as np
t = np.arange(1, $n + 1, dtype=float)
x = 0.001*t + np.sin(0.7*t) + np.cos(t/5000.0)"
  printf '%s\nRTO\n# x\n# 1\nFFT 1 * * 2\nIFT 2 * * 3\nDISPLAY *.######## %%REAL(%%Z(2,2)) %%IMAG(%%Z(2,2)) %%REAL(%%Z(%d,3))\n' \
    "$data" "$n" > "$work/fft.zpf"
  printf '%s\nDISPLAY *.######## x(2) x(%d)\n' "$data" "$n" > "$work/none.zpf"
  cat > "$work/fft.py" <<PY
$pydata
z = x + 0j
f = np.fft.fft(z)
b = np.fft.ifft(f)
print('%.8f %.8f %.8f' % (f[1].real, f[1].imag, b[-1].real))
PY
  cat > "$work/none.py" <<PY
$pydata
print('%.8f %.8f' % (x[1], x[-1]))
PY
  for f in zt pt zn pn; do : > "$work/$f"; done
  for _ in $(seq "$RUNS"); do
    seconds "$ZOLT" -RUN "$work/fft.zpf" >> "$work/zt"
    seconds "$PY" "$work/fft.py" >> "$work/pt"
    seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/zn"
    seconds "$PY" "$work/none.py" >> "$work/pn"
  done
  echo "n = $n: X(1), X(1) imaginary, x(n) back:"
  echo "  zoltv9_pro $(tail -n 1 "$work/fft.out")"
  echo "  numpy      $("$PY" "$work/fft.py")"
  zt=$(median < "$work/zt"); pt=$(median < "$work/pt"); zn=$(median < "$work/zn"); pn=$(median < "$work/pn")
  printf '  whole process: zoltv9_pro %.3f s, numpy %.3f s, ratio %.2f\n' "$zt" "$pt" "$(echo "$zt / $pt" | bc -l)"
  printf '  transforms alone: zoltv9_pro %.3f s, numpy %.3f s, ratio %.2f\n' "$(echo "$zt - $zn" | bc -l)" \
    "$(echo "$pt - $pn" | bc -l)" "$(echo "($zt - $zn) / ($pt - $pn)" | bc -l)"
done
