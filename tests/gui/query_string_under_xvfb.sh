#!/usr/bin/env bash
# QUERY(INITIAL) of STRINGs that hold blanks, a comma and quotes, under
# openbox, answered as a person answers: the "User Query" reply field
# offers each text as a reply that reads back whole (read from the
# clipboard after Ctrl+A, Ctrl+C in the field), and Enter on what was
# offered leaves each variable as it was, so the program's DISPLAY lines
# (saved by Ctrl+S) show the texts unchanged and their comparisons true.
# Screenshots to look at: blanks.png ('gamma delta' in the field),
# comma.png, quotes.png (the text with both quote marks joined),
# after.png (the output).
# Usage: query_string_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# A User Query window other than the window $1.
another_query() { local w; w=$(window_named '^User Query$') && [ "$w" != "$1" ]; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
field_text_is() {
  printf 'none' | xclip -i -selection clipboard
  xdotool key ctrl+a ctrl+c
  within 3 clipboard_is "$1"
}

cat >query.zpf <<'PROGRAM'
DECLARE STRING s q b
COMPUTE s = "gamma delta"
QUERY(INITIAL,PROMPT="Two words") s
DISPLAY "first" s (s=="gamma delta")
COMPUTE q = 'say "hi", ok'
QUERY(INITIAL,PROMPT="Quotes and a comma") q
DISPLAY "second" q (q=='say "hi", ok')
COMPUTE b = "it's "+'"both"'
QUERY(INITIAL,PROMPT="Both quote marks") b
DISPLAY "third" b (b=="it's "+'"both"')
PROGRAM
start_window_manager
open_program query.zpf
run_window query.zpf has_window '^User Query$' || fail "QUERY showed no User Query"
dialog=$(window_named '^User Query$')
# Each offer in turn: the text in the field (kept as a screenshot), then
# Enter on it.
offers=("'gamma delta'" "'say \"hi\", ok'" "'it'+\"'\"+'s \"both\"'")
shots=(blanks comma quotes)
for i in 0 1 2; do
  ready "$dialog"
  field_text_is "${offers[i]}" || { shot "${shots[i]}"; fail "the reply field offered $(clipboard), not ${offers[i]}"; }
  shot "${shots[i]}"
  xdotool key Return
  [ "$i" -lt 2 ] || break
  poll another_query "$dialog" || { shot refused; fail "Enter on ${offers[i]} did not close its User Query, or no next one came"; }
  dialog=$(window_named '^User Query$')
done
poll no_window '^User Query$' || { shot refused; fail "Enter on the last offer was refused"; }
focus "$(frame_id)"
poll_saved holds query.zpf '^third ' || { shot failed; fail "the program did not end: $(cat query.zpf)"; }
screen_settled
shot after
grep -qx 'first gamma delta 1' query.zpf || fail "OK on the offer changed s: $(cat query.zpf)"
grep -qx 'second say "hi", ok 1' query.zpf || fail "OK on the offer changed q: $(cat query.zpf)"
grep -qx "third it's \"both\" 1" query.zpf || fail "OK on the offer changed b: $(cat query.zpf)"
! grep -q '^## ' query.zpf || fail "the run printed an error: $(cat query.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
