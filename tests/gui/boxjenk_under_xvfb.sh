#!/usr/bin/env bash
# The Box-Jenkins wizard in the workbench under Xvfb, as a person uses it:
# a program makes the one series X and runs (Ctrl+A, Enter); Time Series,
# Box-Jenkins (ARIMA) Models, and OK at once write BOXJENK(CONST) X into
# the window, which runs it ("Paste AND Execute" is on at start). The
# estimated constant of a model without ARMA terms is X's mean: it must
# equal numpy's mean of the same values to 1e-8. Screenshots are left in
# WORK_DIR (wizard.png, estimated.png).
# Usage: boxjenk_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"

saved_with() { press_save; grep -q "$1" box.zpf; }

printf 'ALLOCATE 60\nSET X = 3+SIN(T)+0.5*COS(2*T)+0.01*T\nDISPLAY "ready"\n' >box.zpf
open_program box.zpf
run_window box.zpf saved_with '^ready$' || fail "the program did not run: $(cat box.zpf)"

# The menu's items have no mnemonics and some stay grey: walk down the
# Time Series menu until the item opens the wizard, cancelling any other
# dialog on the way.
dialog=
for downs in $(seq 0 14); do
  focus "$frame"
  open_menu "$pid" alt+t
  for _ in $(seq 1 "$downs"); do xdotool key Down; done
  xdotool key Return
  within 3 has_window '^Box-Jenkins$'
  dialog=$(window_named '^Box-Jenkins$')
  [ -n "$dialog" ] && break
  other=$(xdotool getactivewindow 2>/dev/null)
  [ -n "$other" ] && [ "$other" != "$frame" ] && xdotool key Escape
  xdotool key Escape
  poll shows_windows "$pid" "$windows_before_menu"
done
[ -n "$dialog" ] || fail "Time Series opened no Box-Jenkins wizard"
focus "$dialog"
shot wizard
xdotool key Return
# The estimate opens a report window, which takes the keyboard: a click on
# the program window's title bar gives it back (the caret stays below the
# inserted line).
await_no_window '^Box-Jenkins$'
screen_settled
xdotool mousemove --window "$frame" 300 66 click 1
poll saved_with '^BOXJENK(CONST) X$' || fail "OK wrote no BOXJENK(CONST) X: $(cat box.zpf)"
xdotool key ctrl+End
xdotool type --delay 30 'DISPLAY "CONSTANT" *.############ %BETA(1)'
xdotool key Return
poll saved_with '^ *CONSTANT ' || fail "BOXJENK did not run: $(cat box.zpf)"
shot estimated
grep -q '^## ' box.zpf && fail "the run printed an error: $(cat box.zpf)"
got=$(grep '^ *CONSTANT ' box.zpf | tail -1 | awk '{print $2}')
/usr/bin/python3 - "$got" <<'PY' || fail "the constant $got is not X's mean"
import sys
import numpy as np
t = np.arange(1, 61, dtype=float)
x = 3 + np.sin(t) + 0.5 * np.cos(2 * t) + 0.01 * t
got = float(sys.argv[1])
print("constant", got, "numpy mean", x.mean())
sys.exit(0 if abs(got - x.mean()) <= 1e-8 else 1)
PY
echo "1 passed, 0 failed"
