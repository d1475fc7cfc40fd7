#!/usr/bin/env bash
# A*TR(A) of a 2000 x 500 matrix of standard normal draws, run
# whole-process by zoltv9_pro and by python3 with numpy (A @ A.T), several
# times in turn; prints the median times, their ratio, and the cost of the
# product alone (each program less the same program without the product).
# Both sides draw their own matrix: the figures compare the product, not
# the random streams. The programs without the product still load the
# BLAS library, as importing numpy does, with a product of a 2 x 2 matrix.
# Installs numpy when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-numpy

rows=2000 cols=500
cat > "$work/none.zpf" <<ZPF
SEED 17
COMPUTE A=%RANMAT($rows,$cols)
COMPUTE B=%RANMAT(2,2)
COMPUTE S=B*TR(B)
DISPLAY %ROWS(A) %COLS(A)
ZPF
cat > "$work/product.zpf" <<ZPF
SEED 17
COMPUTE A=%RANMAT($rows,$cols)
COMPUTE S=A*TR(A)
DISPLAY %ROWS(S) %COLS(S) S(2000,1)-S(1,2000)
ZPF
cat > "$work/none.py" <<PY
import numpy as np
a = np.random.default_rng(17).standard_normal(($rows, $cols))
print(a.shape)
PY
cat > "$work/product.py" <<PY
import numpy as np
a = np.random.default_rng(17).standard_normal(($rows, $cols))
s = a @ a.T
print(s.shape)
PY
for f in zt pt zn pn; do : > "$work/$f"; done
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/product.zpf" >> "$work/zt"
  seconds "$PY" "$work/product.py" >> "$work/pt"
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/zn"
  seconds "$PY" "$work/none.py" >> "$work/pn"
done
echo "A*TR(A), A $rows x $cols: $(tail -n 1 "$work/product.out") (rows, columns, S(n,1)-S(1,n))"
zt=$(median < "$work/zt"); pt=$(median < "$work/pt"); zn=$(median < "$work/zn"); pn=$(median < "$work/pn")
printf '  whole process: zoltv9_pro %.3f s, numpy %.3f s, ratio %.2f\n' "$zt" "$pt" "$(echo "$zt / $pt" | bc -l)"
printf '  product alone: zoltv9_pro %.3f s, numpy %.3f s, ratio %.2f\n' "$(echo "$zt - $zn" | bc -l)" \
  "$(echo "$pt - $pn" | bc -l)" "$(echo "($zt - $zn) / ($pt - $pn)" | bc -l)"
