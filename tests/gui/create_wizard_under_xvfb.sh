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
if [ -z "${DISPLAY:-}" ]; then
  rm -rf "$work" && mkdir -p "$work" || exit 1
  exec "$(dirname "$script")/with_xvfb.sh" 1024x768 bash "$script" "$@"
fi
cd "$work" || exit 1
. "$(dirname "$script")/xvfb_session.sh"

no_window() { [ -z "$(window_named "$1")" ]; }
has_line() { grep -qx "$1" "$2"; }
saved_with() { xdotool key ctrl+s; sleep 0.5; has_line "$1" tr.zpf; }

printf 'ALLOCATE 6\n' >tr.zpf
"$exe" tr.zpf >start.log 2>&1 &
pid=$!
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat start.log)"
frame=$(window_named '^Korvane Pro \(32-bit\)$')
sleep 1
xdotool key ctrl+a
xdotool key Return
sleep 1

# Data/Graphics, Trend/Seasonals/Dummies: the fifth row, below a
# separator; the rows stand where the menu table puts them.
opened=
for _ in 1 2 3; do
  xdotool windowfocus "$frame" 2>/dev/null
  xdotool key alt+d
  sleep 0.4
  import -window root menu.png 2>/dev/null
  xdotool mousemove 225 119 click 1
  sleep 0.6
  if has_window '^Data Creation$'; then opened=1; break; fi
  xdotool key Escape
  sleep 0.3
done
[ -n "$opened" ] || fail "Data/Graphics opened no Data Creation dialog"
dialog=$(window_named '^Data Creation$')
xdotool windowfocus "$dialog" 2>/dev/null
xdotool type --delay 30 'TR'
sleep 0.3
import -window root dialog.png 2>/dev/null
# OK (Enter stays in the name's combo box): the button's place in the
# dialog, as the screenshot shows it.
ok() { xdotool mousemove --window "$dialog" 358 275 click 1; }
ok
sleep 1
import -window root refused.png 2>/dev/null
has_window '^Data Creation$' || fail "the name of a function was taken"
# The message's own OK; the name stays selected for the next one.
xdotool key Return
sleep 0.5
xdotool type --delay 30 'TREND'
sleep 0.3
import -window root renamed.png 2>/dev/null
ok
poll no_window '^Data Creation$' || fail "OK did not close the dialog"
sleep 1
import -window root inserted.png 2>/dev/null

# The series exists and holds the trend.
xdotool windowfocus "$frame" 2>/dev/null
xdotool key ctrl+End
xdotool type --delay 30 'DISPLAY TREND(1)+100*TREND(6)'
xdotool key Return
poll saved_with ' *601' || fail "SET TREND = T did not run: $(cat -A tr.zpf)"
has_line 'SET TREND = T' tr.zpf || fail "the wizard's text is not in the window: $(cat tr.zpf)"
import -window root ran.png 2>/dev/null
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
