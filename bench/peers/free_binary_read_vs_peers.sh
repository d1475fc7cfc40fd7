#!/usr/bin/env bash
# Reading six columns of 10^6 numbers, whole process, several times in
# turn: as blank-separated text by zoltv9_pro's DATA(FORMAT=FREE,ORG=COL)
# next to the same numbers as CSV by DATA(FORMAT=CDF,ORG=COL); and as 48 MB
# of little-endian doubles by DATA(FORMAT=BIN,ORG=COL) next to
# numpy.fromfile plus a reshape (Python start-up included). Prints the
# median times and their ratios. Installs numpy when missing. Not run by
# the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-numpy

/usr/bin/python3 - "$work" <<'PY'
import sys
import numpy as np
rng = np.random.default_rng(4)
x = rng.normal(100.0, 10.0, size=(1_000_000, 6))
np.savetxt(sys.argv[1] + "/big.txt", x, fmt="%.6f", delimiter=" ")
np.savetxt(sys.argv[1] + "/big.csv", x, fmt="%.6f", delimiter=",", header="a,b,c,d,e,f", comments="")
x.astype("<f8").tofile(sys.argv[1] + "/big.bin")
PY

for kind in FREE:txt CDF:csv BIN:bin; do
  cat > "$work/read_${kind%%:*}.zpf" <<ZPF
OPEN DATA $work/big.${kind##*:}
DATA(FORMAT=${kind%%:*},ORG=COL) 1 1000000 A B C D E F
DISPLAY "sum" A(1)+F(1000000)
ZPF
done
printf 'import numpy as np\nx = np.fromfile("%s", dtype="<f8").reshape(-1, 6)\nprint(x[0, 0] + x[-1, 5])\n' \
  "$work/big.bin" > "$work/read.py"


: > "$work/f"; : > "$work/c"; : > "$work/b"; : > "$work/n"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/read_FREE.zpf" >> "$work/f"
  seconds "$ZOLT" -RUN "$work/read_CDF.zpf" >> "$work/c"
  seconds "$ZOLT" -RUN "$work/read_BIN.zpf" >> "$work/b"
  seconds /usr/bin/python3 "$work/read.py" >> "$work/n"
done
for k in FREE CDF BIN; do grep -i -E 'sum|error|warning' "$work/read_$k.out" | head -n 2 || true; done
f=$(median < "$work/f"); c=$(median < "$work/c"); b=$(median < "$work/b"); n=$(median < "$work/n")
printf 'text 10^6 x 6, whole process: FREE %.3f s, CDF %.3f s, ratio %.2f\n' "$f" "$c" "$(echo "$f / $c" | bc -l)"
printf 'doubles 48 MB, whole process: BIN %.3f s, numpy.fromfile %.3f s, ratio %.2f\n' "$b" "$n" "$(echo "$b / $n" | bc -l)"
