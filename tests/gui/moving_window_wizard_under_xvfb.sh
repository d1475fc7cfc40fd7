#!/usr/bin/env bash
# Data/Graphics > Moving Window Statistics in the workbench under Xvfb, as
# a person uses it: after ALLOCATE and SET have run from the input window,
# the menu item opens the wizard on the only series, X, with the focus in
# its width; a width of 3, the means to XM and Enter write
# MVStats(WIDTH=3,MEANS=XM) X into the input window, where it runs at once
# (Paste AND Execute), so that PRINT shows the moving means. Ctrl+S saves
# the window's text. Screenshots are left in WORK_DIR.
# Usage: moving_window_wizard_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
saved_holds() { grep -qxF "$1" prog.zpf; }

# Enter runs each line.
open_squares_program
moving_window_wizard 3 XM filled
xdotool key ctrl+End
xdotool type --delay 30 'PRINT / XM'
xdotool key Return
# Saved until PRINT's last row (entry 6) is there: the run may still be
# printing when the first Ctrl+S comes.
printed() { press_save; within 3 grep -Eq '^ *6 +[0-9.]+$' prog.zpf; }
poll printed || { kill "$pid"; fail "PRINT / XM printed no row of entry 6: $(cat prog.zpf)"; }
shot ran
saved_holds 'MVStats(WIDTH=3,MEANS=XM) X' || { kill "$pid"; fail "the wizard's line is not in the input window: $(cat prog.zpf)"; }
# The window is also the output: PRINT's rows follow. X = T*T, so the
# mean of three ending at entry t is ((t-2)^2 + (t-1)^2 + t^2) / 3.
means=$(awk '$1 ~ /^[3-6]$/ && NF == 2 { t = $1; m = ((t-2)^2 + (t-1)^2 + t^2) / 3;
  d = $2 - m; if (d < 0) d = -d; if (d < 1e-9) ok++ } END { print ok + 0 }' prog.zpf)
[ "$means" = 4 ] || { kill "$pid"; fail "the moving means differ: $(cat prog.zpf)"; }
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
