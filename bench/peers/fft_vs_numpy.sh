#!/usr/bin/env bash
# RTO, FFT and IFT of 2^16 to 2^22 entries, 10^6 = 2^6 5^6 and the prime
# 1,000,003, run whole-process by zoltv9_pro and by python3 with numpy.fft
# on the same data, RUNS (default 5) times in turn: both pinned to one core
# (CORE, default 1), then on all cores. Prints the medians, their ratio,
# and the cost of the transforms alone (each program less the same program
# without the transforms); stops when the two disagree on X(1) or on x(n)
# brought back. Installs numpy when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
RUNS="${RUNS:-5}"
peer_setup
need_python python3-numpy

# run_on NAME CMD...: the wall seconds of one run on the cores in $CORES,
# appended to NAME (the shell's clock: /usr/bin/time keeps two decimals).
run_on() { local name=$1; shift; seconds taskset -c "$CORES" "$@" >> "$name"; }

for n in 65536 262144 1048576 4194304 1000000 1000003; do
  data="ALLOCATE $n
SET x = 0.001*t + sin(0.7*t) + cos(t/5000.0)
FRE 3 $n"
  pydata="import numpy as np
t = np.arange(1, $n + 1, dtype=float)
x = 0.001*t + np.sin(0.7*t) + np.cos(t/5000.0)"
  printf '%s\nRTO\n# x\n# 1\nFFT 1 * * 2\nIFT 2 * * 3\nDISPLAY *.############ %%REAL(%%Z(2,2)) %%IMAG(%%Z(2,2)) %%REAL(%%Z(%d,3))\n' \
    "$data" "$n" > "$work/fft.zpf"
  printf '%s\nDISPLAY *.######## x(2) x(%d)\n' "$data" "$n" > "$work/none.zpf"
  cat > "$work/fft.py" <<PY
$pydata
z = x + 0j
f = np.fft.fft(z)
b = np.fft.ifft(f)
print('%.12f %.12f %.12f' % (f[1].real, f[1].imag, b[-1].real))
PY
  cat > "$work/none.py" <<PY
$pydata
z = x + 0j
print('%.8f %.8f' % (x[1], x[-1]))
PY
  "$ZOLT" -RUN "$work/fft.zpf" >/dev/null 2>&1
  zsays=$(tail -n 1 "$work/fft.out")
  psays=$("$PY" "$work/fft.py")
  echo "n = $n: X(1), X(1) imaginary, x(n) back:"
  echo "  zoltv9_pro $zsays"
  echo "  numpy      $psays"
  echo "$zsays $psays" | awk '{for (i = 1; i <= 3; i++) { d = $i - $(i + 3); s = ($(i + 3) < 0 ? -$(i + 3) : $(i + 3)) + 1;
    if ((d < 0 ? -d : d) > 1e-9 * s) { print "  the two disagree"; exit 1 } } }'
  for cores in "${CORE:-1}" "$(all_cores)"; do
    CORES=$cores
    for f in zt pt zn pn; do rm -f "$work/$f"; done
    for _ in $(seq "$RUNS"); do
      run_on "$work/zt" "$ZOLT" -RUN "$work/fft.zpf"
      run_on "$work/pt" "$PY" "$work/fft.py"
      run_on "$work/zn" "$ZOLT" -RUN "$work/none.zpf"
      run_on "$work/pn" "$PY" "$work/none.py"
    done
    zt=$(median < "$work/zt"); pt=$(median < "$work/pt"); zn=$(median < "$work/zn"); pn=$(median < "$work/pn")
    printf '  cores %s: whole process zoltv9_pro %.3f s, numpy %.3f s, ratio %s; transforms alone %.3f s, %.3f s, ratio %s\n' \
      "$cores" "$zt" "$pt" "$(ratio "$zt" "$pt")" "$(echo "$zt - $zn" | bc -l)" "$(echo "$pt - $pn" | bc -l)" \
      "$(ratio "$(echo "$zt - $zn" | bc -l)" "$(echo "$pt - $pn" | bc -l)")"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
