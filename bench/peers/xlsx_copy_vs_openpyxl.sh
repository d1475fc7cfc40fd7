#!/usr/bin/env bash
# Writing ten series of 10^5 normal(100, 10) doubles (fixed seed) as an xlsx
# workbook, whole process, several runs in turn: zoltv9_pro reads them as
# little-endian doubles (DATA(FORMAT=BIN)) and writes COPY(FORMAT=XLSX,
# ORG=COL); openpyxl in write-only mode writes the same doubles, read by
# numpy.fromfile (Python start-up included). Prints the median times, their
# ratio and each side's peak memory, and how well each workbook holds the
# doubles (openpyxl writes 16 significant digits, COPY every bit).
# XLSX_ROWS changes the row count. Installs openpyxl and numpy when
# missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-numpy python3-openpyxl
rows="${XLSX_ROWS:-100000}"

"$PY" - "$work" "$rows" <<'PY'
import sys
import numpy as np
rng = np.random.default_rng(51)
rng.normal(100.0, 10.0, size=(int(sys.argv[2]), 10)).astype("<f8").tofile(sys.argv[1] + "/x.bin")
PY
names="S1 S2 S3 S4 S5 S6 S7 S8 S9 S10"
cat > "$work/copy.zpf" <<ZPF
ALLOCATE $rows
OPEN DATA $work/x.bin
DATA(FORMAT=BIN,ORG=COL) 1 $rows $names
CLOSE DATA
OPEN COPY $work/zolt.xlsx
COPY(FORMAT=XLSX,ORG=COL) 1 $rows $names
CLOSE COPY
ZPF
cat > "$work/write_openpyxl.py" <<PY
import numpy as np
from openpyxl import Workbook
x = np.fromfile("$work/x.bin", dtype="<f8").reshape(-1, 10)
wb = Workbook(write_only=True)
ws = wb.create_sheet("Sheet1")
ws.append(["S%d" % (j + 1) for j in range(10)])
for row in x.tolist():
    ws.append(row)
wb.save("$work/openpyxl.xlsx")
PY

: > "$work/z"; : > "$work/p"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/copy.zpf" >> "$work/z"
  seconds "$PY" "$work/write_openpyxl.py" >> "$work/p"
done
grep -i -E 'error|warning' "$work/copy.out" | head -n 2 || true
"$PY" - "$work" <<'PY'
import sys
import numpy as np
from openpyxl import load_workbook
def values(path):
    ws = load_workbook(path, read_only=True).active
    return np.array([r for r in ws.iter_rows(min_row=2, values_only=True)], dtype=float)
x = np.fromfile(sys.argv[1] + "/x.bin", dtype="<f8").reshape(-1, 10)
z, p = values(sys.argv[1] + "/zolt.xlsx"), values(sys.argv[1] + "/openpyxl.xlsx")
print("COPY's workbook holds the doubles bit for bit:", z.shape == x.shape and bool((z == x).all()))
print("openpyxl's largest relative difference: %.2g" % np.max(np.abs(p - x) / np.abs(x)))
PY
z=$(median < "$work/z"); p=$(median < "$work/p")
zm=$(peak_kb "$ZOLT" -RUN "$work/copy.zpf"); pm=$(peak_kb "$PY" "$work/write_openpyxl.py")
printf 'xlsx of %s x 10 doubles, whole process: COPY %.3f s (%s MB), openpyxl write_only %.3f s (%s MB), ratio %.2f\n' \
  "$rows" "$z" "$((zm / 1024))" "$p" "$((pm / 1024))" "$(echo "$z / $p" | bc -l)"
printf 'sizes: zolt %s bytes, openpyxl %s bytes\n' "$(stat -c %s "$work/zolt.xlsx")" "$(stat -c %s "$work/openpyxl.xlsx")"
