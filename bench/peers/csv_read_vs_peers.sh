#!/usr/bin/env bash
# Reading a CSV file of 10^6 rows (a minute stamp and six numbers "%.6f",
# about 80 MB), whole process, by zoltv9_pro's DATA(FORMAT=CDF), R
# data.table fread, pandas read_csv and gretl open, side by side and
# several times in turn; prints the median times, the ratio to the fastest
# peer, and the peak memory of zoltv9_pro over its empty program. Installs
# the peers when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need=()
command -v gretlcli >/dev/null || need+=(gretl)
command -v Rscript >/dev/null || need+=(r-base-core)
Rscript -e 'library(data.table)' >/dev/null 2>&1 || need+=(r-cran-data.table)
/usr/bin/python3 -c 'import pandas' 2>/dev/null || need+=(python3-pandas)
[ "${#need[@]}" -eq 0 ] || apt_install "${need[@]}"

/usr/bin/python3 - "$work/big.csv" <<'PY'
import sys
import numpy as np
rng = np.random.default_rng(4)
n = 1_000_000
x = rng.normal(100.0, 10.0, size=(n, 6))
start = np.datetime64("2000-01-01T00:00")
stamps = np.datetime_as_string(start + np.arange(n).astype("timedelta64[m]"), unit="m")
with open(sys.argv[1], "w") as f:
    f.write("date,a,b,c,d,e,f\n")
    for i in range(0, n, 100_000):
        rows = x[i:i + 100_000]
        st = stamps[i:i + 100_000]
        f.write("".join(f"{s.replace('T', ' ')},{r[0]:.6f},{r[1]:.6f},{r[2]:.6f},{r[3]:.6f},{r[4]:.6f},{r[5]:.6f}\n"
                        for s, r in zip(st, rows)))
PY

cat > "$work/read.zpf" <<ZPF
OPEN DATA $work/big.csv
DATA(FORMAT=CDF,ORG=COL) 1 1000000 A B C D E F
DISPLAY "sum" A(1)+F(1000000)
ZPF
printf 'DISPLAY "none" 1\n' > "$work/none.zpf"
printf 'library(data.table)\nd <- fread("%s")\ncat(nrow(d), "\\n")\n' "$work/big.csv" > "$work/read.R"
printf 'import pandas as pd\nd = pd.read_csv("%s")\nprint(len(d))\n' "$work/big.csv" > "$work/read.py"
printf 'open "%s" --quiet\nprintf "%%d\\n", $nobs\n' "$work/big.csv" > "$work/read.inp"


: > "$work/z"; : > "$work/r"; : > "$work/p"; : > "$work/g"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/read.zpf" >> "$work/z"
  seconds Rscript "$work/read.R" >> "$work/r"
  seconds /usr/bin/python3 "$work/read.py" >> "$work/p"
  seconds gretlcli -b "$work/read.inp" >> "$work/g"
done
grep -i -E 'sum|error|warning' "$work/read.out" | head -n 3 || true
z=$(median < "$work/z"); r=$(median < "$work/r"); p=$(median < "$work/p"); g=$(median < "$work/g")
best=$(printf '%s\n%s\n%s\n' "$r" "$p" "$g" | sort -g | head -n 1)
printf 'CSV 10^6 rows, whole process: zoltv9_pro %.3f s, fread %.3f s, pandas %.3f s, gretl %.3f s\n' "$z" "$r" "$p" "$g"
printf 'ratio to the fastest peer: %.2f\n' "$(echo "$z / $best" | bc -l)"
if [ -x /usr/bin/time ]; then
  full=$(peak_kb "$ZOLT" -RUN "$work/read.zpf"); empty=$(peak_kb "$ZOLT" -RUN "$work/none.zpf")
  printf 'peak memory over the empty program: %.1f MB (six series: 48 MB)\n' "$(echo "($full - $empty) / 1024" | bc -l)"
fi
