#!/usr/bin/env bash
# QUERY and SELECT in a procedure on a 1024 x 768 desktop with a window
# manager (openbox), answered as a person answers: the program runs from
# its window (Ctrl+A, Enter); "User Query" takes 2.5 and Enter; the
# "Selection" of three strings shows them all, with no scroll bar, and
# Down, Down and Enter pick the third; then a list of 25 shows 20 rows
# and a scroll bar, and End and Enter pick the last; a third is left by
# its title bar's close button after a single click on a row, which only
# selects (STATUS 0); a double click on the third row of a fourth
# chooses it. The procedure's
# LOCAL variables take the answers, the global ones of the same names keep
# theirs; the program's window, saved by Ctrl+S, holds the results.
# Screenshots to look at: query.png, three.png (three rows whole, no bar),
# many.png (20 rows, a bar), clicked.png (the second row selected).
# Usage: select_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# Ctrl+S, then whether the file holds a line that matches.
saved_with() { press_save; grep -Eq "$1" select.zpf; }
# A Selection window other than the window $1.
another_selection() { local w; w=$(window_named '^Selection$') && [ "$w" != "$1" ]; }

cat >select.zpf <<'PROGRAM'
PROCEDURE pick
LOCAL INTEGER p k
LOCAL REAL r
QUERY(PROMPT="Rate") r
SELECT(STRINGS=||"first","second","third"||,STATUS=k,PROMPT="Pick one") p
DISPLAY "local" k p r
DECLARE VECTOR[STRING] many(25)
EWISE many(i) = "item "+%STRING(i)
SELECT(STRINGS=many,PROMPT="Pick another") p
DISPLAY "last" p
SELECT(STRINGS=||"x","y","z"||,STATUS=k,PROMPT="Or close") p
DISPLAY "closed" k
SELECT(STRINGS=||"x","y","z"||,STATUS=k,PROMPT="Or click") p
DISPLAY "clicked" k p
END pick
COMPUTE p = 7, k = 7, r = 7
@pick
DISPLAY "global" k p r
PROGRAM
start_window_manager
open_program select.zpf
run_window select.zpf has_window '^User Query$' || fail "QUERY showed no User Query"
ready "$(window_named '^User Query$')"
xdotool type --delay 30 '2.5'
shot query
xdotool key Return
poll has_window '^Selection$' || fail "SELECT showed no Selection"
dialog=$(window_named '^Selection$')
ready "$dialog"
shot three "$dialog"
xdotool key Down Down
shot moved "$dialog"
has_window '^Selection$' || fail "a key that moves in the list closed the Selection"
xdotool key Return
poll another_selection "$dialog" || fail "Enter did not close the Selection, or the second SELECT showed none"
dialog=$(window_named '^Selection$')
ready "$dialog"
shot many "$dialog"
xdotool key End Return
poll another_selection "$dialog" || fail "Enter did not close the second Selection, or the third showed none"
# The list stands under the prompt, its rows 14 pixels high from y 35 of
# the dialog (three.png).
row_y() { echo $((35 + 14 * ($1 - 1) + 7)); }
dialog=$(window_named '^Selection$')
ready "$dialog"
xdotool mousemove --window "$dialog" 50 "$(row_y 2)" click 1
screen_settled
shot clicked "$dialog"
has_window '^Selection$' || fail "a single click on a row closed the Selection"
click_frame_close "$dialog"
poll another_selection "$dialog" || fail "the close button did not close the third Selection, or the fourth showed none"
dialog=$(window_named '^Selection$')
ready "$dialog"
xdotool mousemove --window "$dialog" 50 "$(row_y 3)" click --repeat 2 --delay 80 1
poll no_window '^Selection$' || fail "a double click on a row did not close the Selection"
focus "$(window_named '^Korvane Pro \(32-bit\)$')"
poll saved_with '^global +7 +7 +7' || fail "the program did not end as expected: $(cat select.zpf)"
grep -Eq '^local +1 +3 +2\.5$' select.zpf || fail "the LOCAL variables did not take the answers: $(cat select.zpf)"
grep -Eq '^last +25$' select.zpf || fail "End did not pick the last of 25: $(cat select.zpf)"
grep -Eq '^closed +0$' select.zpf || fail "closing the Selection did not cancel it: $(cat select.zpf)"
grep -Eq '^clicked +1 +3$' select.zpf || fail "a double click did not choose its row: $(cat select.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
