#!/usr/bin/env bash
# Every way the workbench shows a cell in its editor selects the cell's
# whole text, so that what a person types replaces it, on a 1024 x 768
# desktop with a window manager (openbox), driven as a person would:
# - a second MEDIT(MODAL) on the same array (the first one's close
#   question came in between): 9 typed over 8.0000000;
# - the series editor's Find (Ctrl+F, "na") stopping at a missing value:
#   77.5 typed over NA;
# - EDIT of a series new to the data file (after the Create question and
#   the date dialog): 1.5 typed over NA;
# - the series editor after another program's window had the keyboard:
#   4.25 typed over the value shown.
# Each window is closed (Ctrl+W while the program waits for it, else its
# title-bar button) and its close question answered Yes; the workbench then writes whether each value
# arrived exactly, and a batch run reads the saved data file back.
# Screenshots are left in WORK_DIR (second_medit.png, found.png,
# new_series.png, refocused.png): the text in the edit line is selected.
# Usage: cell_editor_paths_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=
start_window_manager

# A question or dialog is a window of its own over the frame and takes
# the keyboard.
frame_has_keys() { has_focus "$frame"; }
answer() {
  await_focus_away "$frame" "$2"
  xdotool key "$1"
  poll frame_has_keys || fail "$2 stayed"
}
# A line run from the input window, made active by the Window menu's first
# window (the input window opened first).
run_input() {
  open_menu "$pid" alt+w
  xdotool key 1
  screen_settled
  run_line "$1"
  screen_settled
}

open_workbench

# A second MEDIT(MODAL) of the array: its close question Yes stores the
# value typed.
run_line 'DECLARE RECTANGULAR m(2,2)'
run_line 'COMPUTE m = ||1.0,2.0|3.0,4.0||'
for value in 8 9; do
  run_line 'MEDIT(MODAL,EDIT) m'
  screen_settled
  [ "$value" = 9 ] && shot second_medit
  xdotool type --delay 30 "$value"
  xdotool key Return
  screen_settled
  xdotool key ctrl+w
  answer Return "the close question of the matrix window"
done

# Find of "na" in the series editor of X (the series window's first
# line), then 77.5 typed.
run_input 'ALLOCATE 6'
run_input 'SET x = t*1.5'
run_input 'SET x 3 3 = %na'
open_menu "$pid" alt+v
xdotool key s
screen_settled
xdotool key Return
screen_settled
xdotool key ctrl+f
await_focus_away "$frame" "the Find dialog"
xdotool type --delay 30 na
xdotool key Return
poll frame_has_keys || fail "the Find dialog stayed"
shot found
xdotool type --delay 30 77.5
xdotool key Return
screen_settled
# Another program's window takes the keyboard, then the editor's window
# gets it back: 4.25 typed over the value of the fifth observation.
xdotool key Right Right
screen_settled
xmessage "another program" 2>/dev/null &
other=$!
other_window() { xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -1; }
has_other_window() { [ -n "$(other_window)" ]; }
poll has_other_window || fail "the other program's window did not open"
xdotool windowactivate "$(other_window)" 2>/dev/null
poll focus_elsewhere "$frame" || fail "the other program did not take the keyboard"
kill "$other"
wait "$other" 2>/dev/null
xdotool windowactivate "$frame" 2>/dev/null
poll frame_has_keys || fail "the frame did not take the keyboard back"
shot refocused
xdotool type --delay 30 4.25
xdotool key Return
screen_settled
click_document_close
answer Return "the close question of the series editor"

# EDIT of a new series: Yes to "Create?", OK in the date dialog, 1.5
# typed; Ctrl+W's question Yes keeps it, SAVE writes it.
run_input "DEDIT(NEW) $work/edited.zol"
run_line 'EDIT(MODIFY) fresh'
await_focus_away "$frame" "the Create question"
xdotool key Return
poll has_window '^New Series Date$' || fail "Yes to the Create question showed no date dialog"
focus "$(window_named '^New Series Date$')"
xdotool key Return
poll frame_has_keys || fail "the date dialog stayed"
screen_settled
shot new_series
xdotool type --delay 30 1.5
xdotool key Return
screen_settled
xdotool key ctrl+w
answer Return "the close question of the new series"
run_input 'SAVE'

run_input "OPEN COPY $work/arrived.txt"
run_input 'DISPLAY(UNIT=COPY) m(1,1)==9.0 x(3)==77.5 x(5)==4.25 x(1)==1.5'
run_input 'CLOSE COPY'
poll test -s arrived.txt || fail "the values were not written: $(cat run.log)"
read -r second found refocused untouched <arrived.txt
[ "$second" = 1 ] || fail "9 typed in the second MEDIT did not replace 8: $(cat arrived.txt)"
[ "$found" = 1 ] || fail "77.5 typed at the NA Find stopped at did not replace it: $(cat arrived.txt)"
[ "$refocused" = 1 ] || fail "4.25 typed after another window had the keyboard did not replace the value"
[ "$untouched" = 1 ] || fail "the first observation changed: $(cat arrived.txt)"

# The new series, read back from the saved file in batch.
printf 'OPEN DATA %s\nDATA(FORMAT=ZOL) 1 1 fresh\nOPEN COPY %s\nDISPLAY(UNIT=COPY) fresh(1)==1.5\nCLOSE COPY\n' \
  "$work/edited.zol" "$work/fresh.txt" >read_back.zpf
"$exe" -RUN read_back.zpf >batch.log 2>&1 || fail "the batch read failed: $(cat read_back.out)"
[ "$(tr -d ' ' <fresh.txt)" = 1 ] || fail "1.5 typed over NA in the new series did not replace it: $(cat read_back.out)"
echo "1 passed, 0 failed"
