#!/usr/bin/env bash
# A hybrid document of the Qt back end under Xvfb (the test driver shows
# five named rows under two header lines), driven as a person would: Down,
# Space, Shift+Down twice, Escape, Enter; screenshots are left in WORK_DIR
# (hybrid.png, selected.png).
# Usage: hybrid_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Hybrid Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver document
shot hybrid

xdotool key Down
poll said "row 1 selected 0" || fail "Down did not move to the second row"
xdotool key space
poll said "row 1 selected 1" || fail "Space did not select the row"
xdotool key shift+Down
poll said "row 2 selected 2" || fail "Shift+Down did not extend the selection"
xdotool key shift+Down
poll said "row 3 selected 3" || fail "Shift+Down did not extend again"
shot selected
xdotool key Escape
poll said "row 3 selected 0" || fail "Escape did not clear the rows"
xdotool key Return
poll said "opened 3" || fail "Enter did not open the current row"
quit_driver
