#!/usr/bin/env bash
# A wizard's text lands on a line of its own when the caret stands in the
# middle of a typed line: with MEDIT(EDIT) m typed without Return and the
# caret put after MED (Home, Right x3), Data/Graphics > Moving Window
# Statistics over X writes MVStats(WIDTH=3,MEANS=XM) X on the next line,
# and its run at once (Paste AND Execute) ends without an error: no 111
# for a name glued from both. The typed line stays as it was, unrun; a
# line typed afterwards shows the means computed. Ctrl+S saves the window
# (input and output in one). Screenshots: typed.png, after.png.
# Usage: wizard_caret_mid_line_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager

open_squares_program
poll_saved holds prog.zpf '^SET X = T\*T' || fail "the first lines were not taken: $(cat prog.zpf)"
xdotool key ctrl+End
xdotool type --delay 20 'MEDIT(EDIT) m'
xdotool key Home Right Right Right
screen_settled
shot typed
moving_window_wizard 3 XM
poll_saved holds prog.zpf '^MVStats' || { shot failed; fail "no line of the wizard starts a line: $(cat prog.zpf)"; }
run_line 'DISPLAY "means" XM(3) XM(6)'
poll_saved holds prog.zpf '^means' || { shot failed; fail "the line after the wizard's did not run: $(cat prog.zpf)"; }
screen_settled
shot after
! grep -q '^## ' prog.zpf || fail "the run stopped on an error: $(cat prog.zpf)"
# The typed line, whole, then the wizard's on the next line.
grep -A1 -xF 'MEDIT(EDIT) m' prog.zpf | sed -n 2p | grep -qxF 'MVStats(WIDTH=3,MEANS=XM) X' ||
  fail "the wizard's line is not on its own line after the typed one: $(cat prog.zpf)"
# Means of 1, 4, 9 and of 16, 25, 36: 14/3 and 77/3.
grep -Eq '^means +4\.6667 +25\.667$' prog.zpf || fail "the wizard's line did not compute the means: $(cat prog.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
