#!/usr/bin/env bash
# The Trend/Seasonals/Dummies wizard in the workbench under Xvfb, as a
# person uses it: with data allocated, Data/Graphics, Trend/Seasonals/
# Dummies, the name TR, OK: TR names the built-in trace function, so the
# wizard says so and keeps the dialog open with the name selected; the
# name TREND over it, OK: SET TREND = T lands in the input window and runs
# at once (Paste AND Execute is on at start), so TREND holds the trend.
# Usage: create_wizard_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

has_line() { grep -qx "$1" "$2"; }
saved_with() { press_save; has_line "$1" tr.zpf; }

printf 'ALLOCATE 6\nDISPLAY "ready"\n' >tr.zpf
open_program tr.zpf
run_window tr.zpf saved_with ready || fail "the program did not run: $(cat tr.zpf)"

# Data/Graphics, Trend/Seasonals/Dummies: the fifth row, below a
# separator; the rows stand where the menu table puts them.
opened=
for _ in 1 2 3; do
  focus "$frame"
  open_menu "$pid" alt+d
  shot menu
  xdotool mousemove --window "$frame" 225 119 click 1
  if within 3 has_window '^Data Creation$'; then opened=1; break; fi
  close_menu "$pid"
done
[ -n "$opened" ] || fail "Data/Graphics opened no Data Creation dialog"
dialog=$(window_named '^Data Creation$')
focus "$dialog"
xdotool type --delay 30 'TR'
shot dialog
# OK (Enter stays in the name's combo box): the button's place in the
# dialog, as the screenshot shows it.
ok() { xdotool mousemove --window "$dialog" 358 275 click 1; }
ok
shot refused
has_window '^Data Creation$' || fail "the name of a function was taken"
# The message's own OK; the name stays selected for the next one.
xdotool key Return
poll shows_windows "$pid" 2 || fail "Enter did not close the message"
xdotool type --delay 30 'TREND'
shot renamed
ok
poll no_window '^Data Creation$' || fail "OK did not close the dialog"
shot inserted

# The series exists and holds the trend.
focus "$frame"
xdotool key ctrl+End
xdotool type --delay 30 'DISPLAY TREND(1)+100*TREND(6)'
xdotool key Return
poll saved_with ' *601' || fail "SET TREND = T did not run: $(cat -A tr.zpf)"
has_line 'SET TREND = T' tr.zpf || fail "the wizard's text is not in the window: $(cat tr.zpf)"
shot ran
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
