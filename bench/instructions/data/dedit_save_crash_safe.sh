#!/usr/bin/env bash
# SAVE of an edited native data file of 33 MB (20 series of 200,000 values):
# 10 series replaced, 5 deleted, 5 new ones added, then SAVE. Each run
# starts from a fresh copy of the file and times the whole process, with
# SAVE and with QUIT in its place; prints the medians and their difference
# (the SAVE itself). ZOLT names the program to time (default the build's);
# BASE may name a second one (another build) timed the same way beside it.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. bench/peers/timing.sh
RUNS="${RUNS:-9}"
ZOLT="${ZOLT:-build/zoltv9_pro}"
BASE="${BASE:-}"
build_when_missing "$ZOLT"
make_workdir

{
  echo "ALLOCATE 200000"
  for k in $(seq 20); do echo "SET s$k = T + $k/100.0"; done
  echo "DEDIT(NEW) $work/master.zol"
  echo "STORE"
  echo "SAVE"
  echo "QUIT"
} > "$work/make.zpf"
"$ZOLT" -RUN "$work/make.zpf" >/dev/null
echo "file: $(stat -c %s "$work/master.zol") bytes"

edit() {
  echo "ALLOCATE 200000"
  for k in $(seq 10); do echo "SET s$k = -T - $k/100.0"; done
  for k in $(seq 5); do echo "SET n$k = 2*T + $k"; done
  echo "DEDIT $work/work.zol"
  echo "STORE s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 n1 n2 n3 n4 n5"
  echo "DELETE s11 s12 s13 s14 s15"
  echo "$1"
}
edit SAVE > "$work/save.zpf"
edit QUIT > "$work/quit.zpf"

# time_program PROGRAM ZPF: seconds of one run on a fresh copy of the file.
time_program() {
  cp "$work/master.zol" "$work/work.zol"
  sync "$work/work.zol"
  seconds "$1" -RUN "$2"
}

report() {
  local prog=$1 label=$2
  : > "$work/s"; : > "$work/q"
  for _ in $(seq "$RUNS"); do
    time_program "$prog" "$work/save.zpf" >> "$work/s"
    time_program "$prog" "$work/quit.zpf" >> "$work/q"
  done
  local s q
  s=$(median < "$work/s"); q=$(median < "$work/q")
  printf '%s: with SAVE %.1f ms, with QUIT %.1f ms, SAVE %.1f ms (median of %s)\n' "$label" \
    "$(echo "$s * 1000" | bc -l)" "$(echo "$q * 1000" | bc -l)" "$(echo "($s - $q) * 1000" | bc -l)" "$RUNS"
}

report "$ZOLT" "$ZOLT"
[ -z "$BASE" ] || report "$BASE" "$BASE"
