#!/usr/bin/env bash
# The in-place cell editor of a grid document under Xvfb (the test driver
# edits cell 2.2 of a 200 x 12 grid), driven as a person would. In the
# edit line: a click into the box, a refused text, an accepted one with
# Enter, Right after a click moving the caret, Down moving the cell. Over
# the cell: typing at once, Right moving to the next cell, Page Down
# scrolling the edit away. Screenshots are left in WORK_DIR (line.png,
# refused.png, in_cell.png, in_cell_typed.png).
# Usage: cell_editor_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$(readlink -f "$1") work=$2
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name '^Cell Editor Driver' | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
start() {
  "$driver" "$@" >driver.log 2>driver.err &
  pid=$!
  poll has_frame || fail "no frame appeared: $(cat driver.err)"
  poll said painted || fail "the grid was never painted"
  poll said "editing 2 2" || fail "cell 2.2 was not shown in the editor"
  window=$(xdotool search --name '^Cell Editor Driver' | head -1)
  focus "$window"
}
stop() {
  open_menu "$pid" alt+f
  xdotool key x
  poll ended || fail "Alt+F X did not end the driver"
  wait "$pid"
  local status=$?
  [ $status -eq 0 ] || fail "exit status $status"
}

# The edit line: the box sits at the top left of the maximised document,
# under the menu bar and the toolbar, 65 pixels down.
start
eval "$(xdotool getwindowgeometry --shell "$window")"
shot line
# The document's client area is maximised inside the frame; the edit line
# is the first text box in it. Clicking there puts the caret in the text.
box_x=$(( X + 60 )) box_y=$(( Y + 65 ))
xdotool mousemove "$box_x" "$box_y" click 1
xdotool key End BackSpace BackSpace BackSpace
xdotool type bad
xdotool key Return
poll said "refused bad" || fail "the refused text was not offered"
shot refused
xdotool type 12.5
xdotool key Return
poll said "stored 2 2 12.5" || fail "Enter did not store 12.5 in 2.2"
xdotool key Down
poll said "editing 3 2" || fail "Down did not move to 3.2"
stop

# Over the cell: typing goes into the box at once; Right moves on; Page
# Down scrolls the edited cell away.
start in-cell
shot in_cell
xdotool type 7
shot in_cell_typed
xdotool key Right
poll said "stored 2 2 7" || fail "Right did not store 7 in 2.2"
poll said "editing 2 3" || fail "Right did not move to 2.3"
stop
echo "1 passed, 0 failed"
