#!/usr/bin/env bash
# DBOX(ACTION=MODIFY,MATRIX) in the workbench on a 1024 x 768 desktop with a
# window manager (openbox), driven as a person would: the program's dialog
# "Edit Matrix" shows the three rows of its 3 x 2 matrix at the default
# height (matrix.png), with no blank strip above the headings; F2 on the
# current cell, a click on another and a double click on a third each
# open the cell for typing, and the typed numbers come back in the matrix
# exactly when OK is pressed: 7 in (1,1), 9 in (2,2), 8 in (3,2).
# Usage: dbox_matrix_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
saved_with() { press_save; grep -Eq "$1" dbm.zpf; }

cat >dbm.zpf <<'PROGRAM'
DECLARE RECT m(3,2)
COMPUTE m = ||1.5,2|3,4|5,6||
DECLARE INTEGER status
DBO(ACT=DEF,TIT="Edit Matrix")
DBO(MAT,FOC) m
DBO(ACT=RUN,STA=status)
DISPLAY "result" status m(1,1) m(1,2) m(2,1) m(2,2) m(3,1) m(3,2)
PROGRAM
start_window_manager
open_program dbm.zpf
run_window dbm.zpf has_window '^Edit Matrix$' || fail "the program's dialog did not open"
dialog=$(window_named '^Edit Matrix$')
ready "$dialog"
shot matrix "$dialog"
# The cells' centres in the dialog (matrix.png): the columns 115 pixels
# apart, the first centred at x 125; the rows 14 apart under the
# headings, the first centred at y 39.
cell_x() { echo $((10 + 115 * $1)); }
cell_y() { echo $((25 + 14 * $1)); }
# Clicks the dialog at $1 pixels left of its right edge and $2 above its
# bottom (its buttons' row).
click_from_corner() {
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --window "$dialog" $((WIDTH - $1)) $((HEIGHT - $2)) click 1
}
# F2 on the current cell, (1,1), where the dialog opens.
xdotool key F2
screen_settled
xdotool type --delay 30 '7'
xdotool key Return
# A click on (2,2).
xdotool mousemove --window "$dialog" "$(cell_x 2)" "$(cell_y 2)" click 1
screen_settled
xdotool type --delay 30 '9'
xdotool key Return
# A double click on (3,2).
xdotool mousemove --window "$dialog" "$(cell_x 2)" "$(cell_y 3)" click --repeat 2 --delay 80 1
screen_settled
xdotool type --delay 30 '8'
xdotool key Return
shot typed "$dialog"
click_from_corner 160 22
poll no_window '^Edit Matrix$' || fail "OK did not close the dialog"
focus "$(window_named '^Korvane Pro \(32-bit\)$')"
poll saved_with '^result ' || fail "the program did not run to its end: $(cat dbm.zpf)"
grep -Eq '^result +1 +7(\.0+)? +2(\.0+)? +3(\.0+)? +9(\.0+)? +5(\.0+)? +8(\.0+)?$' dbm.zpf ||
  fail "the matrix did not take the typed values: $(grep '^result' dbm.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
