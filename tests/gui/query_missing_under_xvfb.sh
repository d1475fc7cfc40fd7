#!/usr/bin/env bash
# QUERY(INITIAL) of a missing REAL under openbox, answered as a person
# answers: the "User Query" reply field offers NA (read back from the
# clipboard after Ctrl+A, Ctrl+C in the field), and Enter on it is taken,
# so the program's next DISPLAY shows the value missing; a second QUERY
# offers a known 3.25 as 3.250000, and the typed reply NA makes it missing.
# The program's window, saved by Ctrl+S, holds what DISPLAY printed.
# Screenshots to look at: missing.png (NA in the field), typed.png (NA
# typed over 3.250000), after.png (the output: both values NA, no alert).
# Usage: query_missing_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# A User Query window other than the window $1.
another_query() { local w; w=$(window_named '^User Query$') && [ "$w" != "$1" ]; }
# The text of the reply field, which has the keyboard: selected whole and
# copied to the desktop's clipboard.
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
field_text_is() {
  printf 'none' | xclip -i -selection clipboard
  xdotool key ctrl+a ctrl+c
  within 3 clipboard_is "$1"
}

cat >query.zpf <<'PROGRAM'
COMPUTE r = %NA
QUERY(INITIAL,PROMPT="Missing rate") r
DISPLAY "first" r
COMPUTE s = 3.25
QUERY(INITIAL,PROMPT="Known rate") s
DISPLAY "second" s
PROGRAM
start_window_manager
open_program query.zpf
run_window query.zpf has_window '^User Query$' || fail "QUERY showed no User Query"
dialog=$(window_named '^User Query$')
ready "$dialog"
shot missing
field_text_is NA || fail "the reply field offered '$(clipboard)' for a missing value, not NA"
xdotool key Return
poll another_query "$dialog" || { shot refused; fail "Enter on NA did not close the first User Query, or the second showed none"; }
dialog=$(window_named '^User Query$')
ready "$dialog"
field_text_is 3.250000 || fail "the reply field offered '$(clipboard)' for 3.25, not 3.250000"
xdotool key ctrl+a
xdotool type --delay 30 'NA'
screen_settled
shot typed
xdotool key Return
poll no_window '^User Query$' || { shot refused; fail "the reply NA was refused"; }
focus "$(frame_id)"
poll_saved holds query.zpf '^second ' || { shot failed; fail "the program did not end: $(cat query.zpf)"; }
screen_settled
shot after
grep -Eq '^first +NA$' query.zpf || fail "the offered NA did not leave r missing: $(cat query.zpf)"
grep -Eq '^second +NA$' query.zpf || fail "the reply NA did not make s missing: $(cat query.zpf)"
! grep -q '^## ' query.zpf || fail "the run printed an error: $(cat query.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
