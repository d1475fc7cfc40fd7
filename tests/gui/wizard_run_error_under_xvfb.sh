#!/usr/bin/env bash
# A wizard's line that fails when it runs at once (Paste AND Execute)
# reports its error in the output window, as a typed line does, and no
# alert box opens: Data/Graphics > Moving Window Statistics over the six
# entries of X with a width of 30 writes MVStats(WIDTH=30,MEANS=XM) X,
# which stops with 510. A line typed after it still runs. Ctrl+S saves the
# window (input and output in one). Screenshots are left in WORK_DIR.
# Usage: wizard_run_error_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
start_window_manager

open_squares_program
windows_before=$(visible_windows "$pid")
moving_window_wizard 30 XM
poll_saved holds prog.zpf '^## 510 ' || { shot failed; fail "no 510 in the output window: $(cat prog.zpf)"; }
screen_settled
shot error_in_output
# Only the frame is on screen: no alert took the message.
shows_windows "$pid" "$windows_before" || { shot alert; fail "a window opened beside the frame"; }
run_line 'DISPLAY "still running"'
poll_saved holds prog.zpf '^still running' || fail "the line after the error did not run: $(cat prog.zpf)"
grep -qxF 'MVStats(WIDTH=30,MEANS=XM) X' prog.zpf || fail "the wizard wrote another line: $(cat prog.zpf)"
shot after
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
