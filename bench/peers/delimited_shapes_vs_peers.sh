#!/usr/bin/env bash
# Delimited files of outsized shape, whole process, by zoltv9_pro's
# DATA(FORMAT=CDF), R data.table fread and pandas read_csv, side by side and
# several times in turn; prints the median times, the ratio to the faster
# peer and each program's peak memory:
#  - wide: 3 rows under 300,000 headings C0 ... C299999 (8.5 MB);
#  - digits: one line of 100 MB of digits, one field;
#  - numbers: one line of 100 MB of numbers, X,0,1,...: one series along
#    its row for zoltv9_pro (ORG=ROW), 17 million columns for the peers,
#    which are given TIMEOUT seconds (default 120) and reported as not
#    done past them.
# Installs the peers when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
TIMEOUT="${TIMEOUT:-120}"
need=()
command -v Rscript >/dev/null || need+=(r-base-core)
Rscript -e 'library(data.table)' >/dev/null 2>&1 || need+=(r-cran-data.table)
/usr/bin/python3 -c 'import pandas' 2>/dev/null || need+=(python3-pandas)
[ "${#need[@]}" -eq 0 ] || apt_install "${need[@]}"

"$PY" - "$work" <<'PY'
import sys
work = sys.argv[1]
n = 300000
with open(work + "/wide.csv", "w") as f:
    f.write(",".join("C%d" % j for j in range(n)) + "\n")
    for r in range(3):
        f.write(",".join(str(n * r + j) for j in range(n)) + "\n")
digits = "".join(str(1 + i % 9) for i in range(1000000))
with open(work + "/digits.csv", "w") as f:
    for _ in range(100):
        f.write(digits)
    f.write("\n")
run = "".join("," + str(i) for i in range(100000))
repeats = 100000000 // len(run)
with open(work + "/numbers.csv", "w") as f:
    f.write("X")
    for _ in range(repeats):
        f.write(run)
    f.write("\n")
print(repeats * 100000, file=open(work + "/numbers.count", "w"))
PY
values=$(cat "$work/numbers.count")

cat > "$work/wide.zpf" <<ZPF
ALLOCATE 3
OPEN DATA $work/wide.csv
DATA(FORMAT=CDF,ORG=COL)
DISPLAY "wide" *.# C299999(3)
ZPF
cat > "$work/digits.zpf" <<ZPF
ALLOCATE 3
OPEN DATA $work/digits.csv
DATA(FORMAT=CDF)
ZPF
cat > "$work/numbers.zpf" <<ZPF
ALLOCATE $values
OPEN DATA $work/numbers.csv
DATA(FORMAT=CDF,ORG=ROW)
DISPLAY "numbers" *.# X($values)
ZPF
for case in wide digits numbers; do
  printf 'library(data.table)\nd <- fread("%s")\ncat(dim(d), "\\n")\n' "$work/$case.csv" > "$work/$case.R"
  printf 'import pandas as pd\nd = pd.read_csv("%s")\nprint(d.shape)\n' "$work/$case.csv" > "$work/$case.py"
done

# one_run NAME CMD...: wall seconds of one run appended to NAME.seconds
# and its peak KiB to NAME.kb; NAME.late marks a run stopped at TIMEOUT,
# NAME.failed one that failed.
one_run() {
  local name=$1 t0 t1 rc=0
  shift
  t0=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/$name.one" timeout "$TIMEOUT" "$@" >"$work/$name.out" 2>&1 || rc=$?
  t1=$EPOCHREALTIME
  if [ "$rc" -eq 124 ]; then touch "$work/$name.late"; elif [ "$rc" -ne 0 ]; then touch "$work/$name.failed"; fi
  tail -n 1 "$work/$name.one" >> "$work/$name.kb"
  echo "$t1 - $t0" | bc -l >> "$work/$name.seconds"
}

# report WHO: the median time and memory of a program on $case, or why
# there are none.
report() {
  if [ -e "$work/$case.$1.late" ]; then printf 'not done in %s s' "$TIMEOUT"; return; fi
  if [ -e "$work/$case.$1.failed" ]; then printf 'failed'; return; fi
  printf '%.2f s, %.0f MB' "$(median < "$work/$case.$1.seconds")" "$(echo "$(median < "$work/$case.$1.kb") / 1024" | bc -l)"
}

for case in wide digits numbers; do
  for who in z r p; do : > "$work/$case.$who.seconds"; : > "$work/$case.$who.kb"; done
  for _ in $(seq "$RUNS"); do
    one_run "$case.z" "$ZOLT" -RUN "$work/$case.zpf"
    [ -e "$work/$case.r.late" ] || [ -e "$work/$case.r.failed" ] || one_run "$case.r" Rscript "$work/$case.R"
    [ -e "$work/$case.p.late" ] || [ -e "$work/$case.p.failed" ] || one_run "$case.p" "$PY" "$work/$case.py"
  done
  grep -E 'wide|numbers|##' "$work/$case.z.out" | head -n 3 || true
  printf '%s: zoltv9_pro %s; fread %s; pandas %s\n' "$case" "$(report z)" "$(report r)" "$(report p)"
  best=""
  for who in r p; do
    [ -e "$work/$case.$who.late" ] || [ -e "$work/$case.$who.failed" ] && continue
    m=$(median < "$work/$case.$who.seconds")
    if [ -z "$best" ] || [ "$(echo "$m < $best" | bc -l)" -eq 1 ]; then best=$m; fi
  done
  if [ -n "$best" ]; then
    printf '  ratio to the faster peer that read it: %s\n' "$(ratio "$(median < "$work/$case.z.seconds")" "$best")"
  fi
done
