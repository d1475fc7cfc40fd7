#!/usr/bin/env bash
# The global-variables window of the Qt back end under Xvfb (the test
# driver defines ZZ1 = 2.5, ZZ2 = 7 and a 3 x 4 RECTANGULAR ZZ3, the last
# three names of the sorted list), driven as a person would: Ctrl+End,
# Up twice, Space, Shift+Down, then Edit/Delete from the menu bar;
# screenshots are left in WORK_DIR (variables.png, selected.png,
# deleted.png).
# Usage: variables_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Variables Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver "variables list"
shot variables

xdotool key ctrl+End
poll said "row [0-9]* name ZZ3 selected 0" || fail "Ctrl+End did not reach ZZ3, the last name"
xdotool key Up Up
poll said "row [0-9]* name ZZ1 selected 0" || fail "Up twice did not reach ZZ1"
xdotool key space
poll said "row [0-9]* name ZZ1 selected 1" || fail "Space did not select ZZ1"
xdotool key shift+Down
poll said "row [0-9]* name ZZ2 selected 2" || fail "Shift+Down did not select ZZ2 too"
shot selected
open_menu "$pid" alt+e
xdotool key d
poll said "ZZ names ZZ3" || fail "Edit/Delete did not remove ZZ1 and ZZ2"
shot deleted
quit_driver
