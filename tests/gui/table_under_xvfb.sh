#!/usr/bin/env bash
# A table document of the Qt back end under Xvfb (the test driver shows
# 10^6 rows of ten numeric columns under column and row titles), driven as
# a person would: Right, Shift+Down twice, Page Down, End; screenshots are
# left in WORK_DIR (table.png, selected.png, end.png).
# Usage: table_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Table Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver table
shot table

xdotool key Right
poll said "cell 0 1 rows 0" || fail "Right did not move the current cell alone"
xdotool key shift+Down
poll said "cell 1 1 rows 2" || fail "Shift+Down did not extend the selection"
xdotool key shift+Down
poll said "cell 2 1 rows 3" || fail "Shift+Down did not extend again"
shot selected
xdotool key Next
poll said "cell [1-9][0-9]* 1 rows 3" || fail "Page Down did not move the current cell"
xdotool key End
poll said "cell 999999 1 rows 3" || fail "End did not go to the last row"
shot end
quit_driver
