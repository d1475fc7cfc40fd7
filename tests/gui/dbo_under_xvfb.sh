#!/usr/bin/env bash
# A program's own dialog in the workbench under Xvfb with a window
# manager (openbox), as a person fills it: the program runs from its
# window (Ctrl+A, Enter), its DBO dialog "Run Settings" opens with the
# focus in the text box, the person types a value, ticks the check box
# with Tab and Space, and presses Enter for OK; the value VER refuses
# brings the alert and keeps the dialog open, the value typed over it is
# taken, and the program goes on with its variables set and STA 1. A
# second dialog, "Choose One", holds a scrolling list of four strings
# under a text: all four rows show whole (list.png), a click selects the
# first, Down twice the third, and Enter chooses it.
# Usage: dbo_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# Ctrl+S, then waits until the file holds a line that matches.
saved_with() { press_save; grep -Eq "$1" dbo.zpf; }

cat >dbo.zpf <<'PROGRAM'
DECLARE INTEGER flag status
DECLARE REAL level
COMPUTE flag = 0, level = 0, status = 9
DBO(ACT=DEF,TIT="Run Settings")
DBO(CHE="Trend") flag
DBO(EDI,FOC,VER=level>0) level
DBO(ACT=RUN,STA=status)
DISPLAY "result" status flag level
DECLARE INTEGER pick
COMPUTE pick = 0
DBO(ACT=DEF,TIT="Choose One")
DBO(STE="Pick one")
DBO(SCR,STR=||"alpha","beta","gamma","delta"||) pick
DBO(ACT=RUN,STA=status)
DISPLAY "picked" status pick
PROGRAM
start_window_manager
open_program dbo.zpf
run_window dbo.zpf has_window '^Run Settings$' || { kill "$pid"; fail "the program's dialog did not open"; }
dialog=$(window_named '^Run Settings$')
focus "$dialog"
# A value VER refuses: the alert, then the box again with its text selected.
xdotool type --delay 30 -- '-1'
xdotool key shift+Tab
xdotool key space
shot dialog
# The alert is a third window of the program, after the frame and the dialog.
xdotool key Return
poll more_windows "$pid" 2 || { kill "$pid"; fail "a refused value showed no alert"; }
shot refused
xdotool key Return
poll shows_windows "$pid" 2 || { kill "$pid"; fail "Enter did not close the alert"; }
has_window '^Run Settings$' || { kill "$pid"; fail "a refused value closed the dialog"; }
focus "$dialog"
xdotool type --delay 30 '12.5'
shot corrected
xdotool key Return
shot after_ok
poll no_window '^Run Settings$' || { kill "$pid"; fail "OK did not close the dialog"; }
poll has_window '^Choose One$' || { kill "$pid"; fail "the dialog with the list did not open"; }
dialog=$(window_named '^Choose One$')
ready "$dialog"
shot list "$dialog"
# The list stands under the text, its first row 35 to 49 pixels from the
# top of the dialog (list.png).
xdotool mousemove --window "$dialog" 40 42 click 1
screen_settled
xdotool key Down Down
shot moved "$dialog"
xdotool key Return
poll no_window '^Choose One$' || { kill "$pid"; fail "Enter did not close the dialog with the list"; }
# Back in the program's window, which saves program and results.
focus "$(window_named '^Korvane Pro \(32-bit\)$')"
poll saved_with '^picked ' || { kill "$pid"; fail "the program did not run to its end: $(cat dbo.zpf)"; }
grep -Eq '^result +1 +1 +12\.5' dbo.zpf || { kill "$pid"; fail "the variables were not set: $(cat dbo.zpf)"; }
grep -Eq '^picked +1 +3$' dbo.zpf || { kill "$pid"; fail "the list did not choose its third row: $(cat dbo.zpf)"; }
shot results
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
