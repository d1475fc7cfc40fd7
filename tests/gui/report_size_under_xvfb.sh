#!/usr/bin/env bash
# Report windows of zoltv9_pro open at the size their content needs, on a
# 1024 x 768 desktop with a window manager (openbox), driven as a person
# would: a LINREG of price on sqft, bedrms and baths (data4-1 of gretl's
# Ramanathan data sets, 14 homes) typed as SOURCE into the input window
# opens its report window; View/Series Window, Ctrl+A and View/Statistics
# open "Descriptive Statistics". Each report is saved (File/Export,
# "Export Report", comma separated) and must hold the values the batch run
# of the same program prints (read by Python's csv module); screenshots are left in WORK_DIR (linreg.png,
# statistics.png) to be looked at: R^2, the log likelihood, Usable
# Observations and Degrees of Freedom and the Std Error column whole.
# Usage: report_size_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
if [ -z "${DISPLAY:-}" ]; then
  rm -rf "$work" && mkdir -p "$work" || exit 1
  exec "$(dirname "$script")/with_xvfb.sh" 1024x768 bash "$script" "$@"
fi
cd "$work" || exit 1
work=$(pwd)
. "$(dirname "$script")/xvfb_session.sh"

pid=
stop_all() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill "$wm" 2>/dev/null
}
fail() {
  echo "FAIL: $*"
  import -window root failed.png 2>/dev/null
  stop_all
  exit 1
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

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

openbox --startup "touch $work/wm.ready" >openbox.log 2>&1 &
wm=$!
poll test -e wm.ready || fail "openbox did not start: $(cat openbox.log)"
mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" \
  >"$XDG_CONFIG_HOME/Quenmark/ZOLT.ini"
"$exe" >run.log 2>&1 &
pid=$!
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
xdotool windowactivate "$(window_named '^Korvane Pro \(32-bit\)$')" 2>/dev/null
sleep 1

# File/Export on the active report, answered with the file name.
save_report() {
  xdotool key alt+f
  sleep 0.5
  xdotool key e
  poll has_window '^Export Report$' || fail "File/Export showed no Export Report dialog for $1"
  xdotool windowactivate "$(window_named '^Export Report$')" 2>/dev/null
  xdotool key ctrl+a
  xdotool type --delay 30 "$work/$1"
  xdotool key Return
  poll test -s "$1" || fail "Save Report As did not write $1"
}

xdotool type --delay 20 "SOURCE $work/linreg.zpf"
xdotool key Return
poll test -e linreg.done || fail "the LINREG did not run: $(cat run.log)"
sleep 1
import -window root linreg.png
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

xdotool key alt+v
sleep 0.5
xdotool key s
sleep 1
xdotool key ctrl+a
sleep 0.5
xdotool key alt+v
sleep 0.5
xdotool key Up Up Up Return
sleep 1
import -window root statistics.png
save_report statistics.csv
holds_value statistics.csv PRICE 88.498157 3 || fail "the saved statistics lack the Std Error of PRICE: $(cat statistics.csv)"

kill "$pid" 2>/dev/null
stop_all
echo "1 passed, 0 failed"
