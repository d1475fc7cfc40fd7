#!/usr/bin/env bash
# A document window of the Qt back end under Xvfb, driven as a person would
# (the test driver shows 10^4 numbered lines): Page Down, the wheel, a
# click, F1 and Ctrl+W reach it or the frame; screenshots are left in
# WORK_DIR (surface.png, page_down.png, wheel.png, closed.png,
# toolbar.png). The toolbar's buttons report their presses.
# Usage: surface_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$(readlink -f "$1") work=$2
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name '^Surface Driver' | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" >driver.log 2>driver.err &
pid=$!
poll has_frame || fail "no frame appeared: $(cat driver.err)"
poll said painted || fail "the document was never painted"
window=$(xdotool search --name '^Surface Driver' | head -1)
focus "$window"
shot surface

# The maximised document fills the MDI area, so the frame's middle is on
# the surface.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool key Next
poll said "top [1-9][0-9]*" || fail "Page Down did not scroll"
page=$(grep -m1 '^top ' driver.log | cut -d' ' -f2)
shot page_down
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 5
poll said "top $((page + 1))" || fail "the wheel did not scroll one line"
shot wheel
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
poll said "click line [0-9]*" || fail "the click did not reach the surface"
xdotool key F1
poll said "command 10083" || fail "F1 did not reach its command"
xdotool key ctrl+w
poll said "command 10005" || fail "Ctrl+W did not reach Close"
shot closed
# The toolbar's buttons (at the top left, below the menu bar): Undo and
# Execute Instructions report their presses, the greyed Find does not.
xdotool mousemove --window "$window" 20 32 click 1
poll said "toolbar 1" || fail "the Undo button did not reach the frame"
xdotool mousemove --window "$window" 102 32 click 1
xdotool mousemove --window "$window" 208 32 click 1
poll said "toolbar 6" || fail "the Execute button did not reach the frame"
said "toolbar 3" && fail "the greyed Find button sent its command"
shot toolbar
open_menu "$pid" alt+f
xdotool key x
poll ended || fail "Alt+F X did not end the driver"
wait "$pid"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
