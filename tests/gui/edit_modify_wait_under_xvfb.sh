#!/usr/bin/env bash
# EDIT(MODIFY) in the workbench on a person's desktop (Xvfb with openbox):
# the program waits while the series window it opened is up. A line
# entered meanwhile in the input window does not run and is not lost: an
# alert names the window to close (waiting.png), and the line stays where
# it was typed. The window's title-bar button closes it (nothing was
# changed, so nothing is asked), the program goes on (the line after
# EDIT runs), and the line entered again runs. Judged by the files the
# workbench writes.
# Usage: edit_modify_wait_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=
start_window_manager


open_workbench
read -r input_left _ _ input_bottom <<<"$(active_document)"
[ -n "${input_bottom:-}" ] || fail "the input window is not the active window"
# The program: a data file with A, the window on A, and what the line
# after it writes.
printf '%s\n' 'ALLOCATE 3' 'SET a = t' "DEDIT(NEW) $work/e.zol" 'INCLUDE a' 'EDIT(MODIFY) A' \
  "OPEN COPY $work/after.txt" 'DISPLAY(UNIT=COPY) 1' 'CLOSE COPY' >wait.zpf
run_line "SOURCE $work/wait.zpf"
# The series window is up and the program waits: its title names the file.
poll has_window '^Korvane Pro' || fail "the frame went"
screen_settled
read -r editor_left editor_top _ editor_bottom <<<"$(active_document)"
[ "${editor_top:-0}" != 0 ] || fail "no series window"
[ ! -e after.txt ] || fail "the program did not wait for the window"

# A line typed into the input window and entered: refused, said so.
xdotool mousemove $((input_left + 150)) $((input_bottom + 60)) click 1
screen_settled
xdotool key ctrl+End
xdotool type --delay 20 "OPEN COPY $work/typed.txt"
xdotool key Return
poll has_window '^Alert$' || fail "the line entered during the wait showed no alert"
alert=$(window_named '^Alert$')
focus "$alert"
shot waiting
xdotool key Return
await_no_window '^Alert$'
[ ! -e typed.txt ] || fail "the line entered during the wait ran"

# The series window, brought forward by a click into it, closed by its
# title-bar button (A was not changed: no question).
xdotool mousemove $((editor_left + 150)) $((editor_bottom + 60)) click 1
screen_settled
click_document_close
poll test -s after.txt || fail "the title-bar button did not end the wait: $(cat run.log)"

# The refused line, still in the input window, entered again, runs.
xdotool mousemove $((input_left + 150)) $((input_bottom + 60)) click 1
screen_settled
xdotool key ctrl+End
xdotool key Return
run_line 'DISPLAY(UNIT=COPY) 6*7'
run_line 'CLOSE COPY'
poll test -s typed.txt || fail "the refused line, entered again, did not run: $(cat run.log)"
grep -q '^ *42' typed.txt || fail "typed.txt: $(cat typed.txt)"
kill "$pid"
wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
