#!/usr/bin/env bash
# A MED display window of the Qt back end under Xvfb (the test driver
# shows a 6 x 4 array with labels and a caption), edited as a person
# would: a number typed into the edit line and Enter, then File/Exit,
# whose close question's Yes writes the values. Screenshots are left in
# WORK_DIR (matrix.png, edited.png).
# Usage: matrix_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Matrix Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

"$driver" >driver.log 2>driver.err &
pid=$!
poll has_frame || fail "no frame appeared: $(cat driver.err)"
poll said opened || fail "the matrix window was never made"
window=$(xdotool search --name "^$title" | head -1)
focus "$window"
shot matrix

# The edit line sits under the two caption lines, 93 pixels down the
# maximised document; a click puts the caret in its text.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $(( X + 60 )) $(( Y + 93 )) click 1
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type "42.5"
xdotool key Return
shot edited
open_menu "$pid" alt+f
xdotool key x
# The close question: Yes is its default button.
await_focus_away "$window" "the close question"
xdotool key Return
poll said "saved 24 values, first 42.50" || fail "Yes did not write the edited values"
poll ended || fail "Alt+F X did not end the driver"
wait "$pid"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
