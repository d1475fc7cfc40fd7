#!/usr/bin/env bash
# A hybrid document of the Qt back end under Xvfb (the test driver shows
# five named rows under two header lines), driven as a person would: Down,
# Space, Shift+Down twice, Escape, Enter; screenshots are left in WORK_DIR
# (hybrid.png, selected.png).
# Usage: hybrid_under_xvfb.sh DRIVER WORK_DIR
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
has_frame() { [ -n "$(xdotool search --name '^Hybrid Driver' | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" >driver.log 2>driver.err &
pid=$!
poll has_frame || fail "no frame appeared: $(cat driver.err)"
poll said painted || fail "the document was never painted"
window=$(xdotool search --name '^Hybrid Driver' | head -1)
xdotool windowfocus "$window" 2>/dev/null
sleep 0.3
import -window root hybrid.png 2>/dev/null

xdotool key Down
poll said "row 1 selected 0" || fail "Down did not move to the second row"
xdotool key space
poll said "row 1 selected 1" || fail "Space did not select the row"
xdotool key shift+Down
poll said "row 2 selected 2" || fail "Shift+Down did not extend the selection"
xdotool key shift+Down
poll said "row 3 selected 3" || fail "Shift+Down did not extend again"
sleep 0.3
import -window root selected.png 2>/dev/null
xdotool key Escape
poll said "row 3 selected 0" || fail "Escape did not clear the rows"
xdotool key Return
poll said "opened 3" || fail "Enter did not open the current row"
xdotool key alt+f
sleep 0.5
xdotool key x
poll ended || fail "Alt+F X did not end the driver"
wait "$pid"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
