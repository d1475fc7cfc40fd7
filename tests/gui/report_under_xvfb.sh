#!/usr/bin/env bash
# A report window of the Qt back end under Xvfb (the test driver shows a
# report of 10^5 rows under its column headings), driven as a person
# would: Down, Page Down, End, Home; screenshots are left in WORK_DIR
# (report.png, paged.png, end.png).
# Usage: report_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Report Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

start_driver report
shot report

xdotool key Down
poll said "cell 1 0 top 0" || fail "Down did not move the current cell"
xdotool key Next
poll said "cell [1-9][0-9]* 0 top [1-9][0-9]*" || fail "Page Down did not scroll"
shot paged
xdotool key End
poll said "cell 99999 0 top [1-9][0-9]*" || fail "End did not go to the last row"
shot end
xdotool key Home
poll said "cell 0 0 top 0" || fail "Home did not go back to the first row"
quit_driver
