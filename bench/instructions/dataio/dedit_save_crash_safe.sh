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

# Runs of the programs alternate, so a machine busy with other work weighs
# on both alike.
programs=("$ZOLT")
[ -z "$BASE" ] || programs+=("$BASE")
for i in "${!programs[@]}"; do : > "$work/s$i"; : > "$work/q$i"; done
for _ in $(seq "$RUNS"); do
  for i in "${!programs[@]}"; do
    time_program "${programs[$i]}" "$work/save.zpf" >> "$work/s$i"
    time_program "${programs[$i]}" "$work/quit.zpf" >> "$work/q$i"
  done
done
for i in "${!programs[@]}"; do
  s=$(median < "$work/s$i"); q=$(median < "$work/q$i")
  printf '%s: with SAVE %.1f ms, with QUIT %.1f ms, SAVE %.1f ms (medians of %s)\n' "${programs[$i]}" \
    "$(echo "$s * 1000" | bc -l)" "$(echo "$q * 1000" | bc -l)" "$(echo "($s - $q) * 1000" | bc -l)" "$RUNS"
done
