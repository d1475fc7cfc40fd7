#!/usr/bin/env bash
# The windows an instruction opens and the Window menu's gestures, on a
# 1024 x 768 desktop with a window manager (openbox), driven as a person
# would:
# - with the input window maximised, a typed LINREG opens its report in
#   front, maximised, with the keys (Ctrl+W closes it), and a GRAPH its
#   graph the same way; the frame's title names the window in front;
# - three reports of one title are told apart in the Window menu (":2",
#   ":3"; window_menu.png);
# - after Tile Vertical a click in the input window, maximised before,
#   leaves the tiles as they are;
# - Ctrl+F4 closes the active window as its title-bar button does: a
#   series editor with an edit asks first, and Yes keeps the edit.
# Screenshots are left in WORK_DIR (linreg_in_front.png, graph_in_front.png,
# window_menu.png, tiled.png, tiled_after_click.png) to be looked at.
# Usage: windows_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=
start_window_manager

# The frame's title shows the maximised window's: "Korvane Pro (32-bit) -
# [TITLE]".
frame_title() { xdotool getwindowname "$frame" 2>/dev/null; }
in_front() { [ "$(frame_title)" = "Korvane Pro (32-bit) - [$1]" ]; }
none_maximised() { [ "$(frame_title)" = "Korvane Pro (32-bit)" ]; }
frame_has_keys() { has_focus "$frame"; }
# The maximise button of the active document window, 34 pixels in from
# the right end of its title bar, reached as a hand moves there: the
# button answers a press only once the pointer has moved onto it.
maximise_active() {
  local left top right bottom
  read -r left top right bottom <<<"$(active_document)"
  [ -n "${bottom:-}" ] || fail "no active document window to maximise"
  xdotool mousemove $((right - 60)) $((bottom + 40))
  xdotool mousemove $((right - 34)) $(((top + bottom) / 2)) click 1
}
# The Window menu's first window, the input window, made active.
activate_input() {
  open_menu "$pid" alt+w
  xdotool key 1
  screen_settled
}

open_workbench

# The input window maximised, then a LINREG typed.
maximise_active
poll in_front 'noname00.txt{io}' || fail "the input window did not maximise: $(frame_title)"
run_line 'ALLOCATE 12'
run_line 'SET x = t'
run_line 'SET y = 3 + 2*x + 0.1*t*t'
run_line 'LINREG y'
run_line '# CONSTANT x'
poll in_front 'Linear Regression - Least Squares' || fail "the report is not in front: $(frame_title)"
shot linreg_in_front
# The report has the keys: Ctrl+W closes it (the input window, changed,
# would ask first).
xdotool key ctrl+w
report_gone() { ! in_front 'Linear Regression - Least Squares'; }
poll report_gone || fail "Ctrl+W did not close the report: $(frame_title)"
screen_settled
frame_has_keys || fail "a question took the keys: Ctrl+W did not reach the report"
in_front 'noname00.txt{io}' || maximise_active
poll in_front 'noname00.txt{io}' || fail "the input window did not maximise again: $(frame_title)"
run_line 'GRAPH 1'
run_line '# y'
poll in_front 'Graph.01' || fail "the graph is not in front: $(frame_title)"
shot graph_in_front
xdotool key ctrl+w
screen_settled

# Three reports of one title, not maximised.
activate_input
none_maximised || {
  open_menu "$pid" alt+w
  xdotool key v
  poll none_maximised || fail "Tile Vertical left a window maximised: $(frame_title)"
  activate_input
}
for n in 1 2 3; do
  run_line 'LINREG y'
  run_line '# CONSTANT x'
  screen_settled
  activate_input
done
open_menu "$pid" alt+w
shot window_menu
close_menu "$pid"

# The input window maximised, then Tile Vertical; a click into the input
# window's tile (the first of the left band) keeps the tiles.
maximise_active
poll in_front 'noname00.txt{io}' || fail "the input window did not maximise: $(frame_title)"
open_menu "$pid" alt+w
xdotool key v
poll none_maximised || fail "Tile Vertical left a window maximised: $(frame_title)"
shot tiled
xdotool mousemove 250 250 click 1
screen_settled
none_maximised || fail "a click in the tiled input window maximised it: $(frame_title)"
shot tiled_after_click

# Ctrl+F4 on a series editor with an edit: its question, Yes, and the
# edit is in the series.
open_menu "$pid" alt+v
xdotool key s
screen_settled
xdotool key Return
screen_settled
xdotool type --delay 30 5.5
xdotool key Return
screen_settled
xdotool key ctrl+F4
await_focus_away "$frame" "Ctrl+F4's close question"
xdotool key Return
poll frame_has_keys || fail "the close question stayed"
activate_input
run_line "OPEN COPY $work/kept.txt"
run_line 'DISPLAY(UNIT=COPY) x(1)==5.5 x(2)==2.0'
run_line 'CLOSE COPY'
poll test -s kept.txt || fail "the values were not written: $(cat run.log)"
[ "$(tr -s ' ' <kept.txt | sed 's/^ //')" = "1 1" ] || fail "Ctrl+F4's Yes did not keep 5.5: $(cat kept.txt)"
echo "1 passed, 0 failed"
