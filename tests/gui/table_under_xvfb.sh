#!/usr/bin/env bash
# A table document of the Qt back end under Xvfb (the test driver shows
# 10^6 rows of ten numeric columns under column and row titles), driven as
# a person would: Right, Shift+Down twice, Page Down, End; screenshots are
# left in WORK_DIR (table.png, selected.png, end.png).
# Usage: table_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$(readlink -f "$1") work=$2
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$script" "$@"
fi
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
source "$(dirname "$script")/xvfb_session.sh"
fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name '^Table Driver' | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" >driver.log 2>driver.err &
pid=$!
poll has_frame || fail "no frame appeared: $(cat driver.err)"
poll said painted || fail "the table was never painted"
window=$(xdotool search --name '^Table Driver' | head -1)
xdotool windowfocus "$window" 2>/dev/null
sleep 0.3
import -window root table.png 2>/dev/null

xdotool key Right
poll said "cell 0 1 rows 0" || fail "Right did not move the current cell alone"
xdotool key shift+Down
poll said "cell 1 1 rows 2" || fail "Shift+Down did not extend the selection"
xdotool key shift+Down
poll said "cell 2 1 rows 3" || fail "Shift+Down did not extend again"
sleep 0.3
import -window root selected.png 2>/dev/null
xdotool key Next
poll said "cell [1-9][0-9]* 1 rows 3" || fail "Page Down did not move the current cell"
xdotool key End
poll said "cell 999999 1 rows 3" || fail "End did not go to the last row"
sleep 0.3
import -window root end.png 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key x
poll ended || fail "Alt+F X did not end the driver"
wait "$pid"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
