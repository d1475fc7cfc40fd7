#!/usr/bin/env bash
# QUERY(INITIAL) under openbox, answered as a person answers; what the
# "User Query" reply field offers is read back from the clipboard after
# Ctrl+A, Ctrl+C in the field:
# - a missing REAL is offered as NA, and Enter on it is taken, so the
#   program's next DISPLAY shows the value missing; a known 3.25 is
#   offered as 3.250000, and the typed reply NA makes it missing;
# - STRINGs that hold blanks, a comma and quotes are offered as replies
#   that read back whole, and Enter on each offer leaves the variable as
#   it was: DISPLAY shows the texts unchanged, their comparisons true.
# The program's window, saved by Ctrl+S, holds what DISPLAY printed.
# Screenshots to look at: missing.png (NA in the field), typed.png (NA
# typed over 3.250000), blanks.png ('gamma delta' in the field), comma.png,
# quotes.png (the text with both quote marks joined), after.png (the
# output: no alert).
# Usage: query_initial_under_xvfb.sh BUILD_DIR WORK_DIR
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
# Enter in the User Query $dialog, then the next one in $dialog.
next_query() {
  xdotool key Return
  poll another_query "$dialog" || { shot refused; fail "Enter on $1 did not close its User Query, or no next one came"; }
  dialog=$(window_named '^User Query$')
  ready "$dialog"
}

cat >query.zpf <<'PROGRAM'
COMPUTE r = %NA
QUERY(INITIAL,PROMPT="Missing rate") r
DISPLAY "first" r
COMPUTE s = 3.25
QUERY(INITIAL,PROMPT="Known rate") s
DISPLAY "second" s
DECLARE STRING w q b
COMPUTE w = "gamma delta"
QUERY(INITIAL,PROMPT="Two words") w
DISPLAY "words" w (w=="gamma delta")
COMPUTE q = 'say "hi", ok'
QUERY(INITIAL,PROMPT="Quotes and a comma") q
DISPLAY "comma" q (q=='say "hi", ok')
COMPUTE b = "it's "+'"both"'
QUERY(INITIAL,PROMPT="Both quote marks") b
DISPLAY "both" b (b=="it's "+'"both"')
PROGRAM
start_window_manager
open_program query.zpf
run_window query.zpf has_window '^User Query$' || fail "QUERY showed no User Query"
dialog=$(window_named '^User Query$')
ready "$dialog"
shot missing
field_text_is NA || fail "the reply field offered '$(clipboard)' for a missing value, not NA"
next_query NA
field_text_is 3.250000 || fail "the reply field offered '$(clipboard)' for 3.25, not 3.250000"
xdotool key ctrl+a
xdotool type --delay 30 'NA'
screen_settled
shot typed
next_query 'the typed NA'
# Each STRING's offer in turn: the text in the field, then Enter on it.
offers=("'gamma delta'" "'say \"hi\", ok'" "'it'+\"'\"+'s \"both\"'")
shots=(blanks comma quotes)
for i in 0 1 2; do
  field_text_is "${offers[i]}" || { shot "${shots[i]}"; fail "the reply field offered $(clipboard), not ${offers[i]}"; }
  shot "${shots[i]}"
  [ "$i" -eq 2 ] || next_query "${offers[i]}"
done
xdotool key Return
poll no_window '^User Query$' || { shot refused; fail "Enter on the last offer was refused"; }
focus "$(frame_id)"
poll_saved holds query.zpf '^both ' || { shot failed; fail "the program did not end: $(cat query.zpf)"; }
screen_settled
shot after
grep -Eq '^first +NA$' query.zpf || fail "the offered NA did not leave r missing: $(cat query.zpf)"
grep -Eq '^second +NA$' query.zpf || fail "the reply NA did not make s missing: $(cat query.zpf)"
grep -qx 'words gamma delta 1' query.zpf || fail "OK on the offer changed w: $(cat query.zpf)"
grep -qx 'comma say "hi", ok 1' query.zpf || fail "OK on the offer changed q: $(cat query.zpf)"
grep -qx "both it's \"both\" 1" query.zpf || fail "OK on the offer changed b: $(cat query.zpf)"
! grep -q '^## ' query.zpf || fail "the run printed an error: $(cat query.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
