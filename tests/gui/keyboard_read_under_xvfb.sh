#!/usr/bin/env bash
# Reads of the KEYBOARD unit from a sourced file and from a procedure in
# the workbench under Xvfb, answered as a person would: Enter runs the line
# SOURCE ask.src; INPUT(UNIT=KEYBOARD) in the file waits until the person
# types 21 and presses Enter, READ(UNIT=KEYBOARD) in a procedure the file
# calls waits for 5; Ctrl+S writes the window, which must hold what the
# file printed with the values typed.
# Usage: keyboard_read_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# Ctrl+S, then whether the file holds a line that matches.
saved_with() { press_save; grep -Eq "$1" run.zpf; }

cat >ask.src <<'SRC'
INPUT(UNIT=KEYBOARD) x
DISPLAY "twice" x*2
DECLARE REAL y
PROCEDURE askagain
  READ(UNIT=KEYBOARD) y
  DISPLAY "plus one" y+1
END
@askagain
DISPLAY "source done"
SRC
printf 'SOURCE ask.src\n' >run.zpf
open_program run.zpf
xdotool key ctrl+Home
xdotool key Return
# The file waits for the person: once the screen has settled, nothing it
# prints after its INPUT shows.
screen_settled
poll_saved grep -q 'SOURCE ask.src' run.zpf || fail "Ctrl+S wrote nothing: $(cat -A run.zpf)"
grep -q 'twice' run.zpf && fail "the INPUT did not wait: $(cat run.zpf)"
xdotool type --delay 30 '21'
xdotool key Return
poll saved_with '^twice +42$' || fail "typing 21 gave: $(cat -A run.zpf)"
grep -q 'source done' run.zpf && fail "the procedure's READ did not wait: $(cat run.zpf)"
xdotool type --delay 30 '5'
xdotool key Return
poll saved_with '^plus one +6$' || fail "typing 5 gave: $(cat -A run.zpf)"
poll saved_with '^source done$' || fail "the file did not run to its end: $(cat -A run.zpf)"
shot answered
# The lines typed were read as data, never run as instructions.
grep -q '^## ' run.zpf && fail "an error was printed: $(cat run.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
