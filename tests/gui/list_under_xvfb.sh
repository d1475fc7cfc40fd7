#!/usr/bin/env bash
# A scroll list document of the Qt back end under Xvfb (the test driver
# shows 10^4 rows in three columns under a title line), driven as a person
# would: Down, Space, Shift+Down twice, Page Down; screenshots are left in
# WORK_DIR (list.png, selected.png, page_down.png).
# Usage: list_under_xvfb.sh DRIVER WORK_DIR
set -u
title="List Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver list
shot list

xdotool key Down
poll said "focus 1 selected 0" || fail "Down did not move the focus alone"
xdotool key space
poll said "focus 1 selected 1" || fail "Space did not select the focus row"
xdotool key shift+Down
poll said "focus 2 selected 2" || fail "Shift+Down did not extend"
xdotool key shift+Down
poll said "focus 3 selected 3" || fail "Shift+Down did not extend again"
shot selected
xdotool key Next
poll said "focus [1-9][0-9]* selected 3" || fail "Page Down did not move the focus"
shot page_down
quit_driver
