#!/usr/bin/env bash
# The workbench opening a text named on its command line, whole process,
# under Xvfb with openbox: seconds from the start until the Help menu
# drops down (the program answers), several runs in turn, for texts of
# many lines (1, 8 and 31 MB: opened in an editor) and one of 200 MB on
# one line (refused at once), and for an empty text (the program's own
# start). Prints the medians and the CPU seconds of the last run. Not run
# by the tests.
# Usage: bench/text_window_open.sh [BUILD_DIR] [RUNS]
set -u
script=$(readlink -f "$0")
root=$(dirname "$(dirname "$script")")
build=$(readlink -f "${1:-$root/build}") runs=${2:-3}
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/tests/gui/with_xvfb.sh" 1024x768 bash "$script" "$build" "$runs"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zolt-text-open.XXXXXX") || exit 1
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Quenmark" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" >"$XDG_CONFIG_HOME/Quenmark/ZOLT.ini"
/usr/bin/python3 - <<'PYTHON'
import random
random.seed(1)
row = lambda i: b"%d,%.6f,%.6f\n" % (i, random.random(), random.random())
rows = b"".join(row(i) for i in range(40000))
for mb in (1, 8, 31):
    with open("lines_%dmb.txt" % mb, "wb") as f:
        f.write((rows * (mb * 2**20 // len(rows) + 1))[: mb * 2**20 - 1] + b"\n")
with open("one_line_200mb.txt", "wb") as f:
    block = bytes(random.choice(b"0123456789,") for _ in range(2**20))
    for _ in range(200):
        f.write(block)
open("empty.txt", "wb").close()
PYTHON
openbox --sm-disable >/dev/null 2>&1 &
sleep 1
visible() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
# Seconds until the Help menu of a workbench started on $1 drops down; an
# alert on the way is answered.
one_run() {
  local start pid frame before now cpu
  start=$(date +%s.%N)
  "$build/zoltv9_pro" "$1" >run.log 2>&1 &
  pid=$!
  until frame=$(xdotool search --name '^Korvane Pro \(32-bit\)$' 2>/dev/null | head -1) && [ -n "$frame" ]; do
    alert=$(xdotool search --name '^Alert$' 2>/dev/null | head -1)
    [ -n "$alert" ] && xdotool windowfocus "$alert" key Return 2>/dev/null
    sleep 0.05
  done
  while [ -n "$(xdotool search --name '^Alert$' 2>/dev/null)" ]; do
    xdotool windowfocus "$(xdotool search --name '^Alert$' | head -1)" key Return 2>/dev/null
    sleep 0.05
  done
  before=$(visible "$pid")
  xdotool windowfocus "$frame" key alt+h 2>/dev/null
  until [ "$(visible "$pid")" -gt "$before" ]; do sleep 0.05; done
  now=$(date +%s.%N)
  cpu=$(awk '{print ($14 + $15) / 100}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "$(echo "$now - $start" | bc) $cpu"
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
for text in empty.txt lines_1mb.txt lines_8mb.txt lines_31mb.txt one_line_200mb.txt; do
  : >times
  for _ in $(seq 1 "$runs"); do one_run "$work/$text" >>times; done
  printf '%-20s median %6.2f s   cpu of the last run %5.2f s\n' "$text" "$(cut -d' ' -f1 times | median)" "$(tail -1 times | cut -d' ' -f2)"
done
