#!/usr/bin/env bash
# The series editor under Xvfb (the test driver edits a quarterly series
# from 2000:3, 40 values), driven as a person would: a refused text
# ("bad"), then 99 typed over it and stored with Enter, End then Right appending an
# observation, Left on the first prepending one, and Ctrl+Z, typed while
# the edit line has the keys, undoing in the document. Screenshots are
# left in WORK_DIR (opened.png, refused.png, edited.png).
# Usage: series_editor_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$(readlink -f "$1") work=$2
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name '^Series Editor Driver' | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" >driver.log 2>driver.err &
pid=$!
poll has_frame || fail "no frame appeared: $(cat driver.err)"
poll said painted || fail "the editor was never painted"
poll said "state 0 39 0" || fail "the series did not open on its first observation"
window=$(xdotool search --name '^Series Editor Driver' | head -1)
focus "$window"
shot opened

# The edit line has the keys: typing replaces the shown value.
xdotool type bad
xdotool key Return
# "Bad number" comes as a message box; Enter closes it. The refused text
# stays selected, so what is typed next replaces it.
screen_settled
xdotool key Return
screen_settled
shot refused
xdotool type 99
xdotool key Return
poll said "stored 99" || fail "bad, then 99 and Enter did not store 99"
xdotool key End
poll said "state 0 39 39" || fail "End did not go to the last observation"
xdotool key Right
poll said "state 0 40 40" || fail "Right on the last did not append one"
xdotool key Home Left
poll said "state -1 40 -1" || fail "Left on the first did not prepend one"
shot edited
xdotool key ctrl+z
poll said undone || fail "Ctrl+Z in the edit line did not reach the document"
poll said "state 0 40 0" || fail "the undo did not take the prepended observation away"

open_menu "$pid" alt+f
xdotool key x
# The series was edited, so Exit asks "Save Changes Before Close?" in a
# box that takes the focus; Alt+N (No) drops the edit and the exit goes on.
await_focus_away "$window" "the question before closing"
press_until alt+n ended || fail "Exit answered No did not end the driver"
wait "$pid"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
