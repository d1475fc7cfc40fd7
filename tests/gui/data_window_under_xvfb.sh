#!/usr/bin/env bash
# A data window of the Qt back end under Xvfb (the test driver lists 100
# series sorted by name), driven as a person would: type-ahead "SER05",
# Space, Shift+Down twice, Page Down; screenshots are left in WORK_DIR
# (data_window.png, selected.png, page_down.png), then Enter opens the focus
# line in the series editor (editor.png).
# Usage: data_window_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Data Window Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver "data window"
shot data_window

xdotool type --delay 50 "ser05"
poll said "focus 49 SER050 selected 0" || fail "type-ahead did not find SER050"
xdotool key space
poll said "focus 49 SER050 selected 1" || fail "Space did not select the focus row"
xdotool key shift+Down
xdotool key shift+Down
poll said "focus 51 SER052 selected 3" || fail "Shift+Down did not extend"
shot selected
xdotool key Next
poll said "focus [6-9][0-9] SER[01][0-9][0-9] selected 3" || fail "Page Down did not move the focus"
shot page_down
# Enter opens the focus line's series in the series editor.
xdotool key Return
shot editor
quit_driver
