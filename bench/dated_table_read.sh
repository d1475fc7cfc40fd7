#!/usr/bin/env bash
# DATA of dated tables, whole process, several runs in turn: a CSV of 10^6
# rows (an ISO date a day apart and six numbers "%.6f") and an xlsx
# workbook of 100,000 rows (a date cell a day apart and ten normal(100,
# 10) doubles, python3-openpyxl write_only) read into a daily calendar,
# each in date order and with its rows shuffled. Prints the medians; with
# ZOLT_BEFORE naming another build of zoltv9_pro, that build's medians on
# the ordered files beside them and the ratio (what placing rows by their
# dates costs a file already in order). Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/peers/timing.sh
peer_setup 5
need_python python3-openpyxl python3-numpy

"$PY" - "$work" <<'PY'
import datetime
import sys
import numpy as np
from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell

work = sys.argv[1]
rng = np.random.default_rng(11)

def write_csv(name, order, x, days):
    start = np.datetime64("1800-01-01")
    stamps = np.datetime_as_string(start + days[order], unit="D")
    with open(name, "w") as f:
        f.write("date,a,b,c,d,e,f\n")
        for i in range(0, len(order), 100_000):
            f.write("".join(f"{s},{r[0]:.6f},{r[1]:.6f},{r[2]:.6f},{r[3]:.6f},{r[4]:.6f},{r[5]:.6f}\n"
                            for s, r in zip(stamps[i:i + 100_000], x[order[i:i + 100_000]])))

n = 1_000_000
x = rng.normal(100.0, 10.0, size=(n, 6))
days = np.arange(n).astype("timedelta64[D]")
write_csv(work + "/ordered.csv", np.arange(n), x, days)
write_csv(work + "/shuffled.csv", rng.permutation(n), x, days)

def write_xlsx(name, order, x):
    wb = Workbook(write_only=True)
    ws = wb.create_sheet("Data")
    ws.append(["date"] + ["x%d" % (j + 1) for j in range(10)])
    start = datetime.datetime(2000, 1, 1)
    for i in order:
        cell = WriteOnlyCell(ws, value=start + datetime.timedelta(days=int(i)))
        cell.number_format = "yyyy-mm-dd"
        ws.append([cell] + [float(v) for v in x[i]])
    wb.save(name)

m = 100_000
y = rng.normal(100.0, 10.0, size=(m, 10))
write_xlsx(work + "/ordered.xlsx", np.arange(m), y)
write_xlsx(work + "/shuffled.xlsx", rng.permutation(m), y)
PY

for order in ordered shuffled; do
  cat > "$work/csv_$order.zpf" <<ZPF
CALENDAR(7) 1800 1 1
ALLOCATE 1000000
OPEN DATA $work/$order.csv
DATA(FORMAT=CDF,ORG=COL) / A B C D E F
DISPLAY "sum" A(1)+F(1000000)
ZPF
  cat > "$work/xlsx_$order.zpf" <<ZPF
CALENDAR(7) 2000 1 1
ALLOCATE 100000
OPEN DATA $work/$order.xlsx
DATA(FORMAT=XLSX,ORG=COL) / X1 X2 X3 X4 X5 X6 X7 X8 X9 X10
DISPLAY "sum" X1(1)+X10(100000)
ZPF
done

runs=(csv_ordered "'$ZOLT' -RUN '$work/csv_ordered.zpf'" csv_shuffled "'$ZOLT' -RUN '$work/csv_shuffled.zpf'"
      xlsx_ordered "'$ZOLT' -RUN '$work/xlsx_ordered.zpf'" xlsx_shuffled "'$ZOLT' -RUN '$work/xlsx_shuffled.zpf'")
if [ -n "${ZOLT_BEFORE:-}" ]; then
  runs+=(csv_before "'$ZOLT_BEFORE' -RUN '$work/csv_ordered.zpf'" xlsx_before "'$ZOLT_BEFORE' -RUN '$work/xlsx_ordered.zpf'")
fi
time_in_turn "${runs[@]}"
grep -h -i -E 'sum|error|warning' "$work"/csv_ordered.out "$work"/csv_shuffled.out "$work"/xlsx_ordered.out \
  "$work"/xlsx_shuffled.out | head -n 8 || true
printf 'CSV 10^6 dated rows, whole process: in date order %.3f s, shuffled %.3f s\n' "$csv_ordered" "$csv_shuffled"
printf 'xlsx 100000 dated rows x 10, whole process: in date order %.3f s, shuffled %.3f s\n' "$xlsx_ordered" "$xlsx_shuffled"
if [ -n "${ZOLT_BEFORE:-}" ]; then
  printf 'files in date order, %s: CSV %.3f s (ratio %s), xlsx %.3f s (ratio %s)\n' "$ZOLT_BEFORE" \
    "$csv_before" "$(ratio "$csv_ordered" "$csv_before")" "$xlsx_before" "$(ratio "$xlsx_ordered" "$xlsx_before")"
fi
