#!/usr/bin/env bash
# Reading a workbook of 100,000 rows and ten columns of normal(100, 10)
# doubles (a heading of names above) written by python3-openpyxl in
# write_only mode, whole process, by zoltv9_pro's DATA(FORMAT=XLSX,ORG=COL),
# openpyxl's load_workbook(read_only=True) over every row and
# pandas.read_excel, side by side and several times in turn; prints the
# median times, the ratios and the peak memory of each. Installs openpyxl
# and pandas when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-openpyxl python3-pandas python3-numpy

"$PY" - "$work/big.xlsx" <<'PY'
import sys
import numpy as np
from openpyxl import Workbook
rng = np.random.default_rng(7)
x = rng.normal(100.0, 10.0, size=(100000, 10))
wb = Workbook(write_only=True)
ws = wb.create_sheet("Data")
ws.append(["x%d" % (j + 1) for j in range(10)])
for row in x:
    ws.append([float(v) for v in row])
wb.save(sys.argv[1])
PY

cat > "$work/read.zpf" <<ZPF
ALLOCATE 100000
OPEN DATA $work/big.xlsx
DATA(FORMAT=XLSX,ORG=COL) 1 100000 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10
DISPLAY "sum" X1(1)+X10(100000)
ZPF
cat > "$work/by_openpyxl.py" <<PY
from openpyxl import load_workbook
wb = load_workbook("$work/big.xlsx", read_only=True)
total = 0.0
rows = 0
for row in wb.active.iter_rows(min_row=2, values_only=True):
    total += sum(row)
    rows += 1
print(rows, total)
PY
cat > "$work/by_pandas.py" <<PY
import pandas as pd
df = pd.read_excel("$work/big.xlsx")
print(df.shape, df.values.sum())
PY

: > "$work/z"; : > "$work/o"; : > "$work/p"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/read.zpf" >> "$work/z"
  seconds "$PY" "$work/by_openpyxl.py" >> "$work/o"
  seconds "$PY" "$work/by_pandas.py" >> "$work/p"
done
grep -i -E 'sum|error|warning' "$work/read.out" | head -n 3 || true
z=$(median < "$work/z"); o=$(median < "$work/o"); p=$(median < "$work/p")
printf 'xlsx workbook 100000 x 10, whole process: zoltv9_pro %.3f s, openpyxl read_only %.3f s, pandas.read_excel %.3f s\n' \
  "$z" "$o" "$p"
printf 'ratio zoltv9_pro / openpyxl: %.2f, zoltv9_pro / pandas: %.2f\n' "$(echo "$z / $o" | bc -l)" "$(echo "$z / $p" | bc -l)"
zk=$(peak_kb "$ZOLT" -RUN "$work/read.zpf"); ok=$(peak_kb "$PY" "$work/by_openpyxl.py"); pk=$(peak_kb "$PY" "$work/by_pandas.py")
printf 'peak memory: DATA %d MB, openpyxl %d MB, pandas %d MB\n' "$((zk / 1024))" "$((ok / 1024))" "$((pk / 1024))"
