#!/usr/bin/env bash
# Reading data as it grows: ten undated series in each program's binary
# data file (DATA(FORMAT=ZOL) against gretl's open of a .gdtb file and
# pandas reading a pickle), and a CSV file of seven numeric columns
# (DATA(FORMAT=CDF) against data.table's fread and pandas read_csv), at
# 10^5, 10^6 and 10^7 rows (SIZES overrides). Whole process, each pinned to
# the same two cores (CORES, default 0,1), run in turn: medians of 5 runs
# (3 at 10^7) of wall and cpu seconds and of peak memory, with the ratios
# to each peer. Prints the load average, since the figures depend on it.
# Installs the peers when missing. Not run by the tests.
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
SIZES="${SIZES:-100000 1000000 10000000}"
CORES="${CORES:-0,1}"
absolute_zolt
cd "$work"

# report JOB ROWS NAME... : medians and ratios of the first to the others.
report() {
  local job=$1 rows=$2 first=$3; shift 3
  printf '%s, %s rows: %s wall %.3f s, cpu %.2f s, peak %.0f MiB' "$job" "$rows" "$first" \
    "$(median_column "$first" 1)" "$(median_column "$first" 2)" "$(echo "$(median_column "$first" 3) / 1024" | bc -l)"
  for peer in "$@"; do
    printf '; %s %.3f s, %.2f s, %.0f MiB (ratios %s, %s, %s)' "$peer" "$(median_column "$peer" 1)" "$(median_column "$peer" 2)" \
      "$(echo "$(median_column "$peer" 3) / 1024" | bc -l)" "$(ratio "$(median_column "$first" 1)" "$(median_column "$peer" 1)")" \
      "$(ratio "$(median_column "$first" 2)" "$(median_column "$peer" 2)")" "$(ratio "$(median_column "$first" 3)" "$(median_column "$peer" 3)")"
  done
  echo
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for rows in $SIZES; do
  runs=$RUNS
  [ "$rows" -ge 10000000 ] && runs=3
  # The native file and the peers' files of the same ten series.
  {
    echo "ALLOCATE $rows"
    echo 'SEED 1'
    for i in $(seq 10); do echo "SET s$i = %RAN(1.0)"; done
    echo 'OPEN COPY big.zol'
    echo 'COPY(FORMAT=ZOL) * * s1 TO s10'
  } > make.zpf
  "$ZOLT" -RUN make.zpf
  printf 'nulldata %s --preserve\nset seed 1\nloop i=1..10 --quiet\n  series s$i = normal()\nendloop\nstore "%s/big.gdtb"\n' \
    "$rows" "$work" > make.inp
  gretlcli -b make.inp >/dev/null
  "$PY" - "$rows" <<'PY'
import sys
import numpy as np
import pandas as pd
n = int(sys.argv[1])
rng = np.random.default_rng(4)
pd.DataFrame(rng.normal(size=(n, 10)), columns=[f"s{i}" for i in range(1, 11)]).to_pickle("big.pkl")
x = rng.normal(100.0, 10.0, size=(n, 7))
with open("big.csv", "w") as f:
    f.write("a,b,c,d,e,f,g\n")
    for i in range(0, n, 100_000):
        f.write("".join("%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f\n" % tuple(r) for r in x[i:i + 100_000]))
PY
  printf 'OPEN DATA big.zol\nDATA(FORMAT=ZOL) * *\nDISPLAY %%ALLOCEND()\n' > zread.zpf
  printf 'open "%s/big.gdtb" --quiet\nprintf "%%d\\n", $nobs\n' "$work" > gread.inp
  printf 'import pandas as pd\nprint(len(pd.read_pickle("big.pkl")))\n' > pread.py
  printf 'OPEN DATA big.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s A B C D E F G\nDISPLAY A(1)+G(%s)\n' "$rows" "$rows" > zcsv.zpf
  printf 'library(data.table)\nsetDTthreads(2)\nd <- fread("big.csv")\ncat(nrow(d), "\\n")\n' > rcsv.R
  printf 'import pandas as pd\nprint(len(pd.read_csv("big.csv")))\n' > pcsv.py
  rm -f zolt_native gretl_gdtb pandas_pickle zolt_csv fread pandas_csv
  for _ in $(seq "$runs"); do
    pinned_run zolt_native "$ZOLT" -RUN zread.zpf
    pinned_run gretl_gdtb gretlcli -b gread.inp
    pinned_run pandas_pickle "$PY" pread.py
    pinned_run zolt_csv "$ZOLT" -RUN zcsv.zpf
    pinned_run fread Rscript rcsv.R
    pinned_run pandas_csv "$PY" pcsv.py
  done
  grep -v '^ *$' zread.out | tail -n 1
  grep -i -E 'error|warning' zcsv.out | head -n 3 || true
  report "native read" "$rows" zolt_native gretl_gdtb pandas_pickle
  report "CSV read" "$rows" zolt_csv fread pandas_csv
  rm -f big.zol big.gdtb big.pkl big.csv
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
