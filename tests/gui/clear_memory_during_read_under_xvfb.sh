#!/usr/bin/env bash
# Clear Memory while INPUT waits for the keyboard, in the workbench under
# Xvfb, as a person would do it: Enter runs COMPUTE q = 5, Enter runs
# INPUT x, which waits; File > Clear Memory (the item above Exit, reached
# with the arrow keys) ends the read and clears the names; the next two
# lines then run as statements, not as the value INPUT waited for: q is no
# longer defined and 6*7 shows. Ctrl+S writes the window, which must hold
# their output and no error; the workbench is still running.
# Usage: clear_memory_during_read_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# Ctrl+S, then whether the file holds a line that matches.
saved_with() { press_save; grep -Eq "$1" run.zpf; }
running() { kill -0 "$pid" 2>/dev/null; }

cat >run.zpf <<'ZPF'
COMPUTE q = 5
INPUT x
DISPLAY "q defined" %CHECKNAME("q")
DISPLAY "after clearing" 6*7
ZPF
open_program run.zpf
xdotool key ctrl+Home
xdotool key Return
poll saved_with '^COMPUTE q = 5$' || fail "Ctrl+S wrote nothing: $(cat -A run.zpf)"
xdotool key Return
# INPUT waits for the person: nothing the next lines print shows.
screen_settled
shot waiting
open_menu "$pid" alt+f
xdotool key Up Up
shot clear_memory_item
xdotool key Return
screen_settled
running || fail "the workbench ended at Clear Memory: $(cat run.zpf.log)"
# The caret stands on the line after INPUT's: Enter runs it, then the next.
xdotool key Return
poll saved_with '^q defined +0$' || fail "q survived Clear Memory, or the line was read as data: $(cat -A run.zpf)"
xdotool key Return
poll saved_with '^after clearing +42$' || fail "the last line did not run: $(cat -A run.zpf)"
shot cleared
grep -q '^## ' run.zpf && fail "an error was printed: $(cat run.zpf)"
running || fail "the workbench ended: $(cat run.zpf.log)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
