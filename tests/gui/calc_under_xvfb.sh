#!/usr/bin/env bash
# A program run from its window in the workbench under Xvfb, as a person
# would: zoltv9_pro calc.zpf opens the program in the window that is both
# input and output; Ctrl+A and Enter run it, the results land under the
# program, and Ctrl+S writes program and results to the file. A line with
# an error prints its message; the next Enter still runs the next line.
# Usage: calc_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

has_line() { grep -qx "$1" "$2"; }
# Ctrl+S, then waits until the file holds a line that matches.
saved_with() { press_save; has_line "$1" calc.zpf; }

printf 'COMPUTE x = 6*7\nDISPLAY x\n' >calc.zpf
open_program calc.zpf
run_window calc.zpf saved_with ' *42' || fail "Ctrl+A, Enter, Ctrl+S wrote: $(cat -A calc.zpf)"
shot results
# The program stays above its results.
[ "$(head -2 calc.zpf)" = "$(printf 'COMPUTE x = 6*7\nDISPLAY x')" ] || fail "the program changed: $(cat calc.zpf)"

# An error, then a line that runs: the caret stands on a new line after
# each run's output.
xdotool type --delay 30 'DISPLAY nosuch+'
xdotool key Return
poll saved_with '^## .*' || fail "the error printed no message: $(cat -A calc.zpf)"
xdotool type --delay 30 'DISPLAY 2+3'
xdotool key Return
poll saved_with ' *5' || fail "the line after the error did not run: $(cat -A calc.zpf)"
grep -q '^## ' calc.zpf || fail "no error message: $(cat calc.zpf)"
shot after_error
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
