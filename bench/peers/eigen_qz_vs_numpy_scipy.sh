#!/usr/bin/env bash
# EIGEN of a 500 x 500 SYMMETRIC matrix against numpy.linalg.eigh, and QZ
# of a 200 x 200 pair against scipy.linalg.qz, on the same matrices (built
# from the same formulas on both sides). The time of one decomposition is
# that of a whole run with five of them less a run without them, divided
# by five; numpy's and scipy's are timed inside one Python process around
# five calls. Whole-process times of a run with one decomposition are
# printed too, and the processor times (user + system) of the same runs,
# which a loaded machine disturbs less than wall-clock times (compare them
# with OPENBLAS_NUM_THREADS=1, as more threads add up their times).
# Several runs in turn; prints the medians and their ratios. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-numpy python3-scipy

# a(i,j) = sin(0.37 i j) + cos(0.011 (i + j)) + [i = j] i / 50 (symmetric);
# A(i,j) = sin(0.7 i + 1.3 j), B(i,j) = cos(0.3 i j) / 20 + [i = j].
setup_eigen='DECLARE SYMMETRIC a(500,500)
EWISE a(i,j) = SIN(0.37*i*j) + COS(0.011*(i+j)) + %IF(i==j, i/50.0, 0.0)'
setup_qz='DECLARE RECTANGULAR qa(200,200) qb(200,200)
EWISE qa(i,j) = SIN(0.7*i + 1.3*j)
EWISE qb(i,j) = COS(0.3*i*j)/20.0 + %IF(i==j, 1.0, 0.0)'
program() {  # program FILE SETUP COUNT LINE
  { echo "$2"; for _ in $(seq "$3"); do echo "$4"; done; echo "$5"; } > "$1"
}
program "$work/eigen5.zpf" "$setup_eigen" 5 'EIGEN a values vectors' 'DISPLAY *.########## values(1) values(500)'
program "$work/eigen1.zpf" "$setup_eigen" 1 'EIGEN a values vectors' 'DISPLAY *.########## values(1) values(500)'
program "$work/eigen0.zpf" "$setup_eigen" 0 '' 'DISPLAY a(500,500)'
program "$work/qz5.zpf" "$setup_qz" 5 'QZ(EVALUES=ev,Q=q,Z=z,LAMBDA=s,OMEGA=tm) qa qb' 'DISPLAY *.########## s(1,1) tm(200,200)'
program "$work/qz1.zpf" "$setup_qz" 1 'QZ(EVALUES=ev,Q=q,Z=z,LAMBDA=s,OMEGA=tm) qa qb' 'DISPLAY *.########## s(1,1) tm(200,200)'
program "$work/qz0.zpf" "$setup_qz" 0 '' 'DISPLAY qa(200,200)'
cat > "$work/peer.py" <<'PY'
import sys, time
import numpy as np
import scipy.linalg as sl
i = np.arange(1, 501, dtype=float)[:, None]; j = i.T
a = np.sin(0.37 * i * j) + np.cos(0.011 * (i + j)) + np.where(i == j, i / 50.0, 0.0)
i = np.arange(1, 201, dtype=float)[:, None]; j = i.T
qa = np.sin(0.7 * i + 1.3 * j)
qb = np.cos(0.3 * i * j) / 20.0 + np.where(i == j, 1.0, 0.0)
count = int(sys.argv[2])
if sys.argv[1] == 'eigh':
    t0, c0 = time.perf_counter(), time.process_time()
    for _ in range(count): w, v = np.linalg.eigh(a)
    t1, c1 = time.perf_counter(), time.process_time()
    print((t1 - t0) / max(count, 1), (c1 - c0) / max(count, 1))
    print('%.10f %.10f' % (w[-1], w[0]))
else:
    t0, c0 = time.perf_counter(), time.process_time()
    for _ in range(count): s, t, q, z = sl.qz(qa, qb, output='real')
    t1, c1 = time.perf_counter(), time.process_time()
    print((t1 - t0) / max(count, 1), (c1 - c0) / max(count, 1))
    print('%.10f %.10f' % (abs(s[0, 0]), abs(t[-1, -1])))
PY

# cpu CMD...: processor seconds (user + system) of one whole run.
cpu() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{print $1 + $2}'; }

for f in e5 e1 e0 q5 q1 q0 pe pq pe1 pq1 ce5 ce0 cq5 cq0 cpe cpq; do : > "$work/$f"; done
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/eigen5.zpf" >> "$work/e5"
  seconds "$ZOLT" -RUN "$work/eigen1.zpf" >> "$work/e1"
  seconds "$ZOLT" -RUN "$work/eigen0.zpf" >> "$work/e0"
  seconds "$ZOLT" -RUN "$work/qz5.zpf" >> "$work/q5"
  seconds "$ZOLT" -RUN "$work/qz1.zpf" >> "$work/q1"
  seconds "$ZOLT" -RUN "$work/qz0.zpf" >> "$work/q0"
  cpu "$ZOLT" -RUN "$work/eigen5.zpf" >> "$work/ce5"
  cpu "$ZOLT" -RUN "$work/eigen0.zpf" >> "$work/ce0"
  cpu "$ZOLT" -RUN "$work/qz5.zpf" >> "$work/cq5"
  cpu "$ZOLT" -RUN "$work/qz0.zpf" >> "$work/cq0"
  "$PY" "$work/peer.py" eigh 5 > "$work/peer_e.out"
  head -n 1 "$work/peer_e.out" | awk '{print $1}' >> "$work/pe"; head -n 1 "$work/peer_e.out" | awk '{print $2}' >> "$work/cpe"
  "$PY" "$work/peer.py" qz 5 > "$work/peer_q.out"
  head -n 1 "$work/peer_q.out" | awk '{print $1}' >> "$work/pq"; head -n 1 "$work/peer_q.out" | awk '{print $2}' >> "$work/cpq"
  seconds "$PY" "$work/peer.py" eigh 1 >> "$work/pe1"
  seconds "$PY" "$work/peer.py" qz 1 >> "$work/pq1"
done
echo "zoltv9_pro largest and smallest eigenvalue: $(tail -n 1 "$work/eigen1.out")"
echo "numpy:                                      $(tail -n 1 "$work/peer_e.out")"
echo "zoltv9_pro S(1,1), T(200,200):  $(tail -n 1 "$work/qz1.out")  (signs may differ)"
echo "scipy |S(1,1)|, |T(200,200)|:   $(tail -n 1 "$work/peer_q.out")"
ratio() { echo "$1 / $2" | bc -l; }
e=$(echo "($(median < "$work/e5") - $(median < "$work/e0")) / 5" | bc -l); pe=$(median < "$work/pe")
q=$(echo "($(median < "$work/q5") - $(median < "$work/q0")) / 5" | bc -l); pq=$(median < "$work/pq")
printf 'EIGEN 500x500 SYMMETRIC, one call: zoltv9_pro %.4f s, numpy eigh %.4f s, ratio %.2f\n' "$e" "$pe" "$(ratio "$e" "$pe")"
printf 'QZ 200x200 pair, one call:         zoltv9_pro %.4f s, scipy qz %.4f s, ratio %.2f\n' "$q" "$pq" "$(ratio "$q" "$pq")"
ce=$(echo "($(median < "$work/ce5") - $(median < "$work/ce0")) / 5" | bc -l); cpe=$(median < "$work/cpe")
cq=$(echo "($(median < "$work/cq5") - $(median < "$work/cq0")) / 5" | bc -l); cpq=$(median < "$work/cpq")
printf 'processor time of one EIGEN: zoltv9_pro %.4f s, numpy eigh %.4f s, ratio %.2f\n' "$ce" "$cpe" "$(ratio "$ce" "$cpe")"
printf 'processor time of one QZ:    zoltv9_pro %.4f s, scipy qz %.4f s, ratio %.2f\n' "$cq" "$cpq" "$(ratio "$cq" "$cpq")"
e1=$(median < "$work/e1"); pe1=$(median < "$work/pe1"); q1=$(median < "$work/q1"); pq1=$(median < "$work/pq1")
printf 'whole process with one EIGEN: zoltv9_pro %.3f s, python %.3f s, ratio %.2f\n' "$e1" "$pe1" "$(ratio "$e1" "$pe1")"
printf 'whole process with one QZ:    zoltv9_pro %.3f s, python %.3f s, ratio %.2f\n' "$q1" "$pq1" "$(ratio "$q1" "$pq1")"
