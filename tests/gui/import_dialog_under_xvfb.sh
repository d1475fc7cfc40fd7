#!/usr/bin/env bash
# The spreadsheet import dialog under Xvfb, over a comma-separated file of
# quarterly dates: it opens with the date form guessed (import.png is
# kept); Alt+F finds the file's dates, which the undated target takes
# (dates.png); a click on Show Preview widens it to the cells
# (preview.png), which then has the keys; a click on OK reads the file
# with the dates found.
# Usage: import_dialog_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$1 work=$2
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
dialog_id() { xdotool search --onlyvisible --name '^Spreadsheet Import/Conversion$' | head -1; }
has_dialog() { [ -n "$(dialog_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

printf 'DATE,GDP,CPI\n' >quarters.csv
for y in 1990 1991; do for q in 1 2 3 4; do printf '%s:%s,%s,%s\n' $y $q $q $((q * 2)) >>quarters.csv; done; done
"$driver" "$work/quarters.csv" >driver.log 2>&1 &
pid=$!
poll has_dialog || { kill "$pid"; fail "no import dialog appeared: $(cat driver.log)"; }
dialog=$(dialog_id)
shot import "$dialog"
timeout 5 xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog" 2>/dev/null
xdotool key --window "$dialog" alt+f
shot dates "$dialog"
narrow=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
# Show Preview lies at the left, 264 to 278 of the dialog's 304 units down.
height=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
xdotool mousemove --window "$dialog" 60 $((height * 271 / 304)) click 1
shot preview "$dialog"
wide=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$wide" -gt "$narrow" ] || fail "Show Preview did not widen the dialog: $narrow to $wide"
# OK: 90 to 140 of the narrow dialog's 200 units across, 284 to 298 down.
xdotool mousemove --window "$dialog" $((narrow * 115 / 200)) $((height * 291 / 304)) click 1
poll ended || { kill "$pid"; fail "OK did not end the dialog"; }
wait "$pid" || fail "exit status $?: $(cat driver.log)"
grep -q '^read 2 series of 8 observations from 1990:01$' driver.log || fail "$(cat driver.log)"
echo "1 passed, 0 failed"
