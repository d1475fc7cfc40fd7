#!/usr/bin/env bash
# No edit is lost when a person closes windows of the workbench on a real
# desktop (Xvfb with the openbox window manager), driven by mouse and keys:
# a series editor ("Series Edit: QV", 841.47 changed to 777.25, Enter)
# closed by a click on its title-bar button asks "Save Changes Before
# Close?" and Yes stores the value; Ctrl+S then Ctrl+W keeps the value;
# Ctrl+W answered No drops it; HALT answered Cancel keeps the windows, the
# edit and the session (the next line runs); a click on the frame's close
# button answered Cancel keeps the workbench, and File > Exit answered Yes
# saves the program file. The values are written by the workbench with
# COPY and read back in a batch run. Screenshots are left in WORK_DIR.
# Usage: close_edits_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager

frame_id() { xdotool search --name '^Korvane Pro \(32-bit\)$' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
# The question is a window of its own over the frame, titled with the
# program's name, and it takes the focus.
question_id() {
  local w
  w=$(xdotool getactivewindow 2>/dev/null) && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = zolt ] && echo "$w"
}
asked() { [ -n "$(question_id)" ]; }
not_asked() { [ -z "$(question_id)" ]; }
alive() { kill -0 "$pid" 2>/dev/null; }
ended() { ! alive; }
ended_or_asked() { ended || asked; }
has_lines() { [ "$(grep -c . "$1" 2>/dev/null)" -eq "$2" ]; }

# Answers the question: Return is Yes (the default), Alt+N No, Escape Cancel.
answer() {
  poll asked || fail "$2: no Save Changes question"
  shot "$2"
  xdotool key "$1"
  poll not_asked || fail "$2: the question stayed"
}
# A click into the program window, the first the workbench opened: 150
# pixels right of its title bar's left end and 100 below it.
click_program() { xdotool mousemove $((program_left + 150)) $((program_bottom + 100)) click 1; }
# A line typed at the end of the program window and run with Enter.
run_line() {
  click_program
  xdotool key ctrl+End
  xdotool type --delay 20 "$1"
  xdotool key Return
  screen_settled
}
# The workbench writes QV into the file, two values a line.
dump_qv() {
  run_line "OPEN COPY $1"
  run_line "COPY(ORG=COL) 1 2 QV"
  run_line "CLOSE COPY"
  poll has_lines "$1" 2 || fail "QV was not written to $1: $(cat run.log)"
}
# The series window's first line (QV) opened in an editor, its first value
# replaced by the text and entered.
edit_qv() {
  open_menu "$pid" alt+v
  xdotool key s
  screen_settled
  xdotool key Return
  screen_settled
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  xdotool key Return
  screen_settled
  read -r editor_left _ _ editor_bottom <<<"$(active_document)"
}

printf 'ALLOCATE 2\nSET QV 1 1 = 841.47\nSET QV 2 2 = 900\n' >prog.zpf
"$exe" prog.zpf >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame: $(cat run.log)"
ready "$(frame_id)"
read -r program_left _ _ program_bottom <<<"$(active_document)"
[ -n "${program_bottom:-}" ] || fail "the program window is not the active window"
xdotool key ctrl+a Return
screen_settled

# The title-bar button, answered Yes.
edit_qv 777.25
shot edited
click_document_close
answer Return titlebar_question
dump_qv qv1.txt

# Ctrl+S, then Ctrl+W (should the save not have happened, the question
# comes and is answered Yes).
edit_qv 555.5
xdotool key ctrl+s
xdotool key ctrl+w
screen_settled
asked && answer Return save_close_question
dump_qv qv2.txt

# Ctrl+W answered No drops the edit.
edit_qv 111
xdotool key ctrl+w
answer alt+n ctrl_w_question
dump_qv qv3.txt

# HALT answered Cancel at the first question: everything stays, and the
# next line runs.
edit_qv 222
run_line HALT
answer Escape halt_question
screen_settled
alive || fail "HALT answered Cancel ended the workbench"
shot halt_cancelled
run_line "DISPLAY 6*7"
poll_saved grep -q '^ *42' prog.zpf || fail "the line after the cancelled HALT did not run: $(cat prog.zpf)"
# The editor kept its edit: a click on its grid brings it forward, and
# closed by its button and saved, it stores 222.
xdotool mousemove $((editor_left + 150)) $((editor_bottom + 80)) click 1
click_document_close
answer Return kept_edit_question
dump_qv qv4.txt

# The frame's own close button (openbox's, top right of its title bar)
# answered Cancel, then File > Exit answered Yes for the program file.
run_line "* typed before the exit"
click_program
xdotool key ctrl+End
xdotool type --delay 20 "* not yet entered"
# The decoration openbox put above the frame's client area holds the
# button, at its right end.
info=$(xwininfo -id "$(frame_id)")
left=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
decoration=$(sed -n 's/.*Relative upper-left Y: *//p' <<<"$info")
width=$(sed -n 's/.*Width: *//p' <<<"$info")
shot frame_before_close
xdotool mousemove $((left + width - 10)) $((top - decoration / 2)) click 1
answer Escape frame_close_question
screen_settled
alive || fail "the frame's close button answered Cancel ended the workbench"
open_menu "$pid" alt+f
xdotool key x
answer Return exit_question
# The series window and the saved editor ask nothing: the workbench ends
# with no other question.
poll ended_or_asked || fail "File > Exit did not end the workbench"
asked && fail "a window without changes asked at Exit"
poll ended || fail "File > Exit did not end the workbench"
wait "$pid" || fail "exit status $?: $(cat run.log)"
pid=
grep -q '^\* not yet entered' prog.zpf || fail "Exit answered Yes did not save the program: $(cat prog.zpf)"

# The values, read back in a batch run.
printf '%s\n' 'ALLOCATE 2' \
  'OPEN DATA qv1.txt' 'DATA(ORG=COL) 1 2 a' 'CLOSE DATA' \
  'OPEN DATA qv2.txt' 'DATA(ORG=COL) 1 2 b' 'CLOSE DATA' \
  'OPEN DATA qv3.txt' 'DATA(ORG=COL) 1 2 c' 'CLOSE DATA' \
  'OPEN DATA qv4.txt' 'DATA(ORG=COL) 1 2 d' 'CLOSE DATA' \
  'DISPLAY a(1) b(1) c(1) d(1) a(2) d(2)' >check.zpf
"$exe" -RUN check.zpf || fail "the batch run failed: $(cat check.out)"
grep -Eq '^ *777\.25 +555\.5 +555\.5 +222 +900 +900 *$' check.out || fail "values read back: $(cat check.out)"
echo "1 passed, 0 failed"
