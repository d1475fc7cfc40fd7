#!/usr/bin/env bash
# The series window of the Qt back end under Xvfb (the test driver sets X
# on entries 1-10 and Y on 5-20), driven as a person would: Ctrl+A selects
# both lines, then View/Data Table opens the Data View of 20 rows;
# screenshots are left in WORK_DIR (series.png, selected.png,
# dataview.png).
# Usage: series_window_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Series Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver "series list"
shot series

xdotool key ctrl+a
poll said "selected 2" || fail "Ctrl+A did not select X and Y"
shot selected
open_menu "$pid" alt+v
xdotool key d
poll said "opened Data View rows 20" || fail "View/Data Table did not open a Data View of 20 rows"
shot dataview
quit_driver
