#!/usr/bin/env bash
# Reading a LibreOffice-written BIFF8 workbook of 65,000 rows and ten
# columns of numbers (a heading of names above), whole process, by
# zoltv9_pro's DATA(FORMAT=XLS,ORG=COL) and python3-xlrd (open_workbook and
# every cell's value), side by side and several times in turn; prints the
# median times and their ratio. Needs LibreOffice (soffice) to write the
# workbook; installs python3-xlrd when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 7
need_python python3-xlrd
command -v soffice >/dev/null || apt_install libreoffice-calc

"$PY" - "$work/big.csv" <<'PY'
import sys
import numpy as np
rng = np.random.default_rng(7)
x = rng.normal(100.0, 10.0, size=(65000, 10))
with open(sys.argv[1], "w") as f:
    f.write(",".join("x%d" % (j + 1) for j in range(10)) + "\n")
    for row in x:
        f.write(",".join("%.6f" % v for v in row) + "\n")
PY
(cd "$work" && HOME="$work" soffice --headless --convert-to xls big.csv >/dev/null 2>&1)
[ -s "$work/big.xls" ] || { echo "soffice wrote no workbook" >&2; exit 1; }

cat > "$work/read.zpf" <<ZPF
ALLOCATE 65000
OPEN DATA $work/big.xls
DATA(FORMAT=XLS,ORG=COL) 1 65000 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10
DISPLAY "sum" X1(1)+X10(65000)
ZPF
cat > "$work/read.py" <<PY
import xlrd
book = xlrd.open_workbook("$work/big.xls")
s = book.sheet_by_index(0)
total = 0.0
for r in range(1, s.nrows):
    for v in s.row_values(r):
        total += v
print(s.nrows, total)
PY

: > "$work/z"; : > "$work/x"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/read.zpf" >> "$work/z"
  seconds "$PY" "$work/read.py" >> "$work/x"
done
grep -i -E 'sum|error|warning' "$work/read.out" | head -n 3 || true
z=$(median < "$work/z"); x=$(median < "$work/x")
printf 'BIFF8 workbook 65000 x 10, whole process: zoltv9_pro %.3f s, xlrd %.3f s\n' "$z" "$x"
printf 'ratio zoltv9_pro / xlrd: %.2f\n' "$(echo "$z / $x" | bc -l)"
