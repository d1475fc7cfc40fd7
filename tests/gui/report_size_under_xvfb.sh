#!/usr/bin/env bash
# Report windows of zoltv9_pro open at the size their content needs, on a
# 1024 x 768 desktop with a window manager (openbox), driven as a person
# would: a LINREG of price on sqft, bedrms and baths (data4-1 of gretl's
# Ramanathan data sets, 14 homes) typed as SOURCE into the input window
# opens its report window; View/Series Window, Ctrl+A and View/Statistics
# open "Descriptive Statistics". Each report is saved (File/Export,
# "Export Report", comma separated) and must hold the values the batch run
# of the same program prints (read by Python's csv module); the LINREG
# window is wider than a window is made. Screenshots are left in WORK_DIR
# (linreg.png, statistics.png) to be looked at: R^2, the log likelihood,
# Usable Observations and Degrees of Freedom and the Std Error column
# whole.
# Usage: report_size_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=

# data4-1 (Ramanathan, "Introductory Econometrics"): price, sqft, bedrms,
# baths of 14 single family homes, as gretl ships it.
cat >homes.txt <<'DATA'
199.9 1065 3 1.75
228 1254 3 2
235 1300 3 2
285 1577 4 2.5
239 1600 3 2
293 1750 4 2
285 1800 4 2.75
365 1870 4 2
295 1935 4 2.5
290 1948 4 2
385 2254 4 3
505 2600 3 2.5
425 2800 4 3
415 3000 4 3
DATA
cat >linreg.zpf <<PROGRAM
ALLOCATE 14
OPEN DATA $work/homes.txt
DATA(ORG=OBS) 1 14 price sqft bedrms baths
CLOSE DATA
LINREG price
# CONSTANT sqft bedrms baths
OPEN COPY $work/linreg.done
DISPLAY(UNIT=COPY) "done"
CLOSE COPY
PROGRAM
"$exe" -RUN linreg.zpf >batch.log 2>&1 || fail "the batch run failed: $(cat batch.log)"

start_window_manager
open_workbench

# File/Export on the active report, answered with the file name.
save_report() {
  open_menu "$pid" alt+f
  xdotool key e
  poll has_window '^Export Report$' || fail "File/Export showed no Export Report dialog for $1"
  focus "$(window_named '^Export Report$')"
  xdotool key ctrl+a
  xdotool type --delay 30 "$work/$1"
  xdotool key Return
  poll test -s "$1" || fail "Save Report As did not write $1"
}

xdotool type --delay 20 "SOURCE $work/linreg.zpf"
xdotool key Return
poll test -e linreg.done || fail "the LINREG did not run: $(cat run.log)"
shot linreg
# The report window grew past the 400 pixels a window is made at.
read -r left _ right _ <<<"$(active_document)"
[ -n "${right:-}" ] || fail "the report window is not the active window"
[ $((right - left)) -gt 500 ] || fail "the report window is $((right - left)) pixels wide"
save_report linreg.csv

# The value in column $4 (the last by default) of the row whose first
# cell is the label $2 in the saved report $1 rounds to $3, the value as
# the batch output prints it.
holds_value() {
  /usr/bin/python3 - "$@" <<'CHECK'
import csv, sys
path, label, want = sys.argv[1], sys.argv[2], sys.argv[3]
column = int(sys.argv[4]) if len(sys.argv) > 4 else -1
places = len(want.split(".")[1]) if "." in want else 0
for row in csv.reader(open(path)):
    cells = [c.strip() for c in row if c.strip()]
    if cells and cells[0] == label:
        sys.exit(0 if abs(float(cells[column]) - float(want)) <= 0.5 * 10**-places * 1.000001 else 1)
sys.exit(1)
CHECK
}
for label in "Usable Observations" "Degrees of Freedom" "Centered R^2" "Log Likelihood" "Durbin-Watson Statistic"; do
  value=$(grep -F "$label" linreg.out | head -1 | awk '{print $NF}')
  [ -n "$value" ] || fail "the batch output has no $label"
  holds_value linreg.csv "$label" "$value" || fail "the saved report lacks $label $value: $(cat linreg.csv)"
done

open_menu "$pid" alt+v
xdotool key s
screen_settled
xdotool key ctrl+a
screen_settled
open_menu "$pid" alt+v
xdotool key Up Up Up Return
shot statistics
save_report statistics.csv
holds_value statistics.csv PRICE 88.498157 3 || fail "the saved statistics lack the Std Error of PRICE: $(cat statistics.csv)"

echo "1 passed, 0 failed"
