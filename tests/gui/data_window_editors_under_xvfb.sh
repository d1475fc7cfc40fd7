#!/usr/bin/env bash
# Series editors opened from data windows of the workbench, on a person's
# desktop (Xvfb with openbox), driven by keys and the mouse:
# - the workbench starts on a program file and a native data file (the
#   program window made first); Enter on the data window's first line
#   opens the editor of A, a value is typed, and the editor is closed by
#   Ctrl+W, Ctrl+F4 and its title-bar button, each close question
#   answered Yes; a graph of A opened from the data window is closed by
#   Window > Close All (the program and data windows kept open): each
#   time the data window, active before, is active again, so Ctrl+S saves
#   the data file (judged by the file written, each time);
# - Find (Ctrl+F) for 77.5 in the data window opens the editor at
#   observation 3, where 99 is typed and saved into the file; F1 in the
#   Data Value Find dialog asks the browser for its own page;
# - the same Find in the series window (View > Series Window) opens the
#   workspace series at the observation found, and 55 typed there is
#   stored in the series;
# - F1 in the series window's Data View (View > Data Table) and in a
#   matrix window (MEDIT) asks for their own pages.
# The browser is a stand-in on PATH that records the address asked for.
# Screenshots are left in WORK_DIR (editor.png, graph.png, found.png,
# series_found.png, data_view.png, matrix.png).
# Usage: data_window_editors_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
check=$(dirname "$script")/../support/zol_check.py
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=
start_window_manager

mkdir -p bin
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/urls.txt"\n' "$work" >bin/xdg-open
chmod +x bin/xdg-open
export PATH=$work/bin:$PATH

# A: 10 20 77.5 40 50; B: 1 to 5.
printf '%s\n' 'ALLOCATE 5' 'SET a = 10*t' 'SET a 3 3 = 77.5' 'SET b = t' 'OPEN COPY d.zol' 'COPY(FORMAT=ZOL) / a b' \
  'CLOSE COPY' >make.zpf
"$exe" -RUN make.zpf || fail "the data file was not made: $(cat make.out)"
printf '* the program window\n' >prog.zpf

mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" \
  >"$XDG_CONFIG_HOME/Quenmark/ZOLT.ini"
"$exe" prog.zpf d.zol >run.log 2>&1 &
pid=$!
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
frame=$(frame_id)
xdotool windowactivate "$frame" 2>/dev/null
ready "$frame"

frame_has_keys() { has_focus "$frame"; }
# The question is a window of its own over the frame, titled with the
# program's name, and it takes the focus.
asked() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = zolt ]; }
answer_yes() {
  poll asked || fail "$1: no Save Changes question"
  xdotool key Return
  poll frame_has_keys || fail "$1: the question stayed"
  screen_settled
}
# The window numbered $1 in the Window menu (1 the program, 2 the data
# file) comes to the front.
window_number() {
  focus "$frame"
  open_menu "$pid" alt+w
  xdotool key "$1"
  screen_settled
}
# A's values as the saved file holds them.
saved_a() { /usr/bin/python3 "$check" d.zol | sed -n 's/^series A *|.*|||//p'; }
a_is() { [ "$(saved_a)" = "$1" ]; }
# Enter on the data window's first line (A), a value typed over the first
# observation and entered.
edit_first() {
  xdotool key Home Return
  screen_settled
  xdotool type --delay 20 "$1"
  xdotool key Return
  screen_settled
}

window_number 2
edit_first 11
shot editor
xdotool key ctrl+w
answer_yes "Ctrl+W"
poll_saved a_is '11 20 77.5 40 50' || fail "after Ctrl+W, Ctrl+S did not save the data file: A is $(saved_a)"

edit_first 12
xdotool key ctrl+F4
answer_yes "Ctrl+F4"
poll_saved a_is '12 20 77.5 40 50' || fail "after Ctrl+F4, Ctrl+S did not save the data file: A is $(saved_a)"

edit_first 13
click_document_close
answer_yes "the title-bar button"
poll_saved a_is '13 20 77.5 40 50' || fail "after the title-bar button, Ctrl+S did not save the data file: A is $(saved_a)"

# Close All, the program and data windows kept open: an edit stored
# (Ctrl+W, Yes), then the graph of A opened from the data window; Close
# All closes the graph, and the data window is active again.
open_menu "$pid" alt+w
xdotool key k
window_number 1
open_menu "$pid" alt+w
xdotool key k
window_number 2
edit_first 14
xdotool key ctrl+w
answer_yes "Ctrl+W before Close All"
xdotool key Home space
open_menu "$pid" alt+v
xdotool key t
screen_settled
shot graph
open_menu "$pid" alt+w
xdotool key a
screen_settled
poll_saved a_is '14 20 77.5 40 50' || fail "after Close All, Ctrl+S did not save the data file: A is $(saved_a)"

# Find in the data window: F1 in the dialog asks for its page, then 77.5
# opens A at observation 3, where 99 replaces it.
xdotool key ctrl+f
await_focus_away "$frame" "the Data Value Find dialog"
xdotool key F1
poll holds urls.txt 'dialogdatavaluefind\.html$' || fail "F1 in the Find dialog asked for $(cat urls.txt 2>/dev/null)"
[ -f "$build/help/dialogdatavaluefind.html" ] || fail "no help/dialogdatavaluefind.html beside the program"
xdotool type --delay 20 77.5
xdotool key Return
poll frame_has_keys || fail "the Find dialog stayed"
screen_settled
shot found
xdotool type --delay 20 99
xdotool key Return
screen_settled
xdotool key ctrl+w
answer_yes "the found series' editor"
poll_saved a_is '14 20 99 40 50' || fail "99 typed where Find opened A did not replace 77.5: A is $(saved_a)"

# The series window's Find, on a workspace series.
window_number 1
run_line 'ALLOCATE 5'
run_line 'SET s = t'
run_line 'SET s 3 3 = 77.5'
screen_settled
open_menu "$pid" alt+v
xdotool key s
screen_settled
xdotool key ctrl+f
await_focus_away "$frame" "the series window's Find dialog"
xdotool type --delay 20 77.5
xdotool key Return
poll frame_has_keys || fail "the series window's Find dialog stayed"
screen_settled
shot series_found
xdotool type --delay 20 55
xdotool key Return
screen_settled
press_save
screen_settled
xdotool key ctrl+w
screen_settled

# F1 in the Data View of S, selected by a click on its line (the first,
# under the column headings).
read -r list_left _ _ list_bottom <<<"$(active_document)"
xdotool mousemove $((list_left + 30)) $((list_bottom + 22)) click 1
screen_settled
open_menu "$pid" alt+v
xdotool key d
screen_settled
shot data_view
xdotool key F1
poll holds urls.txt 'reportwindow\.html$' || fail "F1 in the Data View asked for $(tail -1 urls.txt)"

# F1 in a matrix window.
window_number 1
run_line 'DECLARE RECTANGULAR m(2,2)'
run_line 'COMPUTE m = ||1.0,2.0|3.0,4.0||'
run_line 'MEDIT m'
screen_settled
shot matrix
xdotool key F1
poll holds urls.txt 'matrixwindows\.html$' || fail "F1 in the matrix window asked for $(tail -1 urls.txt)"
[ -f "$build/help/matrixwindows.html" ] || fail "no help/matrixwindows.html beside the program"

window_number 1
run_line "OPEN COPY $work/found.txt"
run_line 'DISPLAY(UNIT=COPY) s(1) s(2) s(3) s(4)'
run_line 'CLOSE COPY'
poll test -s found.txt || fail "s was not written: $(cat run.log)"
read -r s1 s2 s3 s4 <found.txt
[ "$s1 $s2 $s3 $s4" = "1 2 55 4" ] || fail "55 typed where the series window's Find opened S: $(cat found.txt)"
kill "$pid"
wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
