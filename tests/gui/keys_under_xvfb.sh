#!/usr/bin/env bash
# Keys and typing in both programs under Xvfb with a window manager
# (openbox), driven as a person would, no menu opened unless named:
# - zoltv9_pro: Escape in the fresh empty input window changes nothing, so
#   Exit asks nothing; in a matrix window (MEDIT) Ctrl+C copies at once, a
#   click on a cell and typing replaces its value, a click in the edit
#   line, Ctrl+A there and typing replaces the text, Escape after typing
#   reverts, Ctrl+A selects the cells, Ctrl+W's question Yes writes the
#   array (read back by WRITE); Stop clicked once ends a long run within
#   seconds and the output says so, then where; File > Exit during a run
#   stops it and asks about the unsaved window (Cancel goes on with the
#   session, No quits).
# - zoltdatav9: Ctrl+A, Ctrl+C, Ctrl+N, Ctrl+V right after, Ctrl+S makes a
#   second file with the series; Ctrl+A and the Delete key, then Ctrl+S,
#   write the first file without them.
# Files are judged by WRITE, by the saved output window, by the record
# reader of native files and by DATA in batch; screenshots are left in
# WORK_DIR.
# Usage: keys_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
check=$(dirname "$script")/../support/zol_check.py
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# Ctrl+S, then the Save As dialog answered with the file name under
# $work (Return again until the dialog has gone); $2 is the failure.
save_as() {
  press_save
  poll has_window '^Save As$' || fail "$2"
  local dialog
  dialog=$(window_named '^Save As$')
  xdotool windowactivate "$dialog" 2>/dev/null
  poll has_focus "$dialog" || fail "the Save As dialog did not take the keyboard"
  xdotool key ctrl+a
  xdotool type --delay 30 "$work/$1"
  press_until Return no_window '^Save As$'
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
holds() { grep -q -- "$2" "$1" 2>/dev/null; }
pid=
start_window_manager

ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" >"$ini"
# Minutes of work, whatever the machine: only a stop ends it in time.
# started.txt is written first, before the loop.
printf '%s\n' 'OPEN COPY started.txt' 'DISPLAY(UNIT=COPY) "started"' 'CLOSE COPY' \
  'COMPUTE x = 0' 'DO k=1,2000000000' '  COMPUTE x = x+1' 'END DO' >long.zpf

start_workbench() {
  "$exe" >"run$1.log" 2>&1 &
  pid=$!
  poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat "run$1.log")"
  frame=$(window_named '^Korvane Pro \(32-bit\)$')
  xdotool windowactivate "$frame" 2>/dev/null
  ready "$frame"
}
# Types a line into the input window and runs it with Enter.
run_line() {
  xdotool type --delay 20 "$1"
  xdotool key Return
  screen_settled
}
# A question box (untitled: the desktop names it after the program) is
# the active window while it is up.
question_shown() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = zolt ]; }
question_gone() { ! question_shown; }
answer() { xdotool key "$1"; }
exit_by_menu() {
  open_menu "$pid" alt+f
  xdotool key x
}

# Escape in the fresh, empty input window: no typing step, nothing
# changed, so Exit asks nothing.
start_workbench 1
xdotool key Escape
exit_by_menu
poll ended || { import -window root escape_exit.png; fail "Exit after Escape did not end the workbench (a question?)"; }

# A matrix window. Wherever the desktop places the window "M", its parts
# lie where they do in the window: from the left end and the bottom of
# its title bar, the edit line 25 right and 15 down, cell (1,1) 151 right
# and 50 down, one row 14 pixels further down, one column 140 right.
start_workbench 2
run_line 'DECLARE RECTANGULAR m(2,2)'
run_line 'EWISE m(i,j) = 10*i+j'
run_line 'MEDIT(MODAL,WINDOW="M") m'
shot matrix
read -r left _ _ bottom <<<"$(active_document)"
[ -n "${bottom:-}" ] || fail "the matrix window is not the active window"
click_at() { xdotool mousemove $((left + $1)) $((bottom + $2)) click 1; }
# A click selects a cell; Ctrl+C in the window just opened copies it, and
# pasted into the input window it is there when that window is saved.
click_at 151 50
xdotool key ctrl+c
click_at 151 64
xdotool type --delay 30 '7.5'
xdotool key Return
click_at 291 64
click_at 25 15
xdotool key ctrl+a
xdotool type --delay 30 '8.25'
shot edit_line
xdotool key Return
click_at 291 50
xdotool type --delay 30 '99'
xdotool key Escape
xdotool key ctrl+a
shot selected
xdotool key ctrl+w
poll question_shown || fail "Ctrl+W asked nothing about the edited matrix"
shot close_question
answer Return
poll question_gone || fail "the close question stayed"
poll has_focus "$frame" || fail "the frame did not take the keyboard back"
# In Local Edit mode (Ctrl+L) Enter only breaks the line.
xdotool key ctrl+l ctrl+v Return ctrl+l
run_line 'OPEN COPY m.txt'
run_line 'WRITE(UNIT=COPY) m'
run_line 'CLOSE COPY'
poll holds m.txt '8.250000' || fail "m.txt: $(cat m.txt 2>&1)"
[ "$(tr -s ' \n' ' ' <m.txt)" = "11.000000 12.000000 7.500000 8.250000 " ] || fail "the array read back: $(cat m.txt)"

# Stop clicked once: a run of minutes ends at once, and a line typed
# after it runs (it would wait for the end of the loop otherwise).
run_line 'SOURCE long.zpf'
shot running
xdotool mousemove 517 51 click 1
run_line 'OPEN COPY after.txt'
run_line 'WRITE(UNIT=COPY) k'
run_line 'CLOSE COPY'
within 10 holds after.txt '[0-9]' || fail "the run did not stop at the first click of Stop"
shot stopped
# The output window saved: the pasted cell and where the run stopped.
save_as io.txt "Ctrl+S opened no Save As dialog"
poll holds io.txt 'Interrupted' || fail "io.txt: $(cat io.txt 2>&1)"
grep -q '^## 3120 Interrupted by the user$' io.txt || fail "no line of the stop: $(cat io.txt)"
grep -q 'long.zpf Line [5-7]$' io.txt || fail "the stop does not name its place: $(cat io.txt)"
first_line() { grep -n -m1 -- "$1" io.txt | cut -d: -f1; }
[ "$(first_line '^## 3120 ')" -lt "$(first_line 'The Error Occurred At')" ] ||
  fail "the place of the stop is told before the stop: $(cat io.txt)"
grep -q '^ *11\.0000000' io.txt || fail "Ctrl+C in the fresh matrix window copied nothing: $(cat io.txt)"

# File > Exit during a run: the unsaved input window is asked about;
# Cancel keeps the session, whose next line runs; then No quits.
xdotool windowactivate "$frame" 2>/dev/null
rm -f started.txt
run_line 'SOURCE long.zpf'
poll holds started.txt started || fail "the second run of long.zpf did not start"
exit_by_menu
poll question_shown || fail "Exit during a run asked nothing"
shot exit_question
answer Escape
poll question_gone || fail "Cancel did not close the question"
poll has_focus "$frame" || fail "the frame did not take the keyboard back"
run_line 'OPEN COPY goes_on.txt'
run_line 'WRITE(UNIT=COPY) 40+2'
run_line 'CLOSE COPY'
poll holds goes_on.txt '42' || fail "the session did not go on after Cancel"
ended && fail "Cancel ended the workbench"
exit_by_menu
poll question_shown || fail "Exit asked nothing about the unsaved window"
answer n
poll ended || fail "No did not end the workbench"
wait "$pid" || fail "exit status $?: $(cat run2.log)"

# The data manager.
printf 'ALLOCATE 4\nSET a = T\nSET b = SQRT(T)\nOPEN COPY first.zol\nCOPY(FORMAT=ZOL) / a b\nCLOSE COPY\n' >make.zpf
"$exe" -RUN make.zpf || fail "the batch run failed: $(cat make.out)"
"$build/zoltdatav9" "$work/first.zol" >data.log 2>&1 &
pid=$!
poll has_window '^ZOLTData 9.20' || fail "no data manager frame: $(cat data.log)"
frame=$(window_named '^ZOLTData 9.20')
xdotool windowactivate "$frame" 2>/dev/null
ready "$frame"
xdotool key ctrl+a
xdotool key ctrl+c
xdotool key ctrl+n
screen_settled
xdotool key ctrl+v
shot pasted
save_as second.zol "Ctrl+S in the new window opened no Save As dialog"
poll test -s second.zol || fail "second.zol was not written"
/usr/bin/python3 "$check" second.zol >second.txt || fail "second.zol is not sound: $(cat second.txt)"
[ "$(grep -c '^series' second.txt)" -eq 2 ] || fail "Ctrl+V after Ctrl+C pasted: $(cat second.txt)"
xdotool windowactivate "$frame" 2>/dev/null
poll has_focus "$frame" || fail "the data manager did not take the keyboard back"
xdotool key ctrl+w
cp first.zol first.before
xdotool key ctrl+a
xdotool key Delete
poll_saved sh -c '! cmp -s first.zol first.before' || fail "Ctrl+S after the Delete key left first.zol unchanged"
# Read back in batch: the deleted series are gone from the file.
printf 'ALLOCATE 4\nOPEN DATA first.zol\nDATA(FORMAT=ZOL) / a\n' >readback.zpf
"$exe" -RUN readback.zpf
grep -q '^## 1830 Series A is not on the data source' readback.out || fail "the Delete key deleted nothing: $(cat readback.out)"
shot deleted
exit_by_menu
poll ended || fail "Exit did not end the data manager"
wait "$pid" || fail "exit status $?: $(cat data.log)"
echo "1 passed, 0 failed"
