#!/usr/bin/env bash
# EDIT(MODIFY) in the workbench on a person's desktop (Xvfb with openbox):
# the program waits while the series window it opened is up. Lines typed
# meanwhile into the input window, each ended by Enter, do not run and
# are not lost: no alert takes the keys typed, each Enter types a line
# break, and the status line names the window to close (waiting.png).
# The window's title-bar button closes it (nothing was changed, so
# nothing is asked), the program goes on (the line after EDIT runs), and
# the lines typed, selected and entered, run as the lines they were
# typed as. Judged by the files the workbench writes.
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

# Lines typed into the input window, each entered: none runs, no alert
# takes the keys, each Enter a line break.
xdotool mousemove $((input_left + 150)) $((input_bottom + 60)) click 1
screen_settled
xdotool key ctrl+End
for line in "OPEN COPY $work/typed.txt" 'DISPLAY(UNIT=COPY) 5*5' 'CLOSE COPY'; do
  xdotool type --delay 20 "$line"
  xdotool key Return
done
screen_settled
shot waiting
! has_window '^Alert$' || fail "a line entered during the wait opened an alert"
[ ! -e typed.txt ] || fail "a line entered during the wait ran"

# The series window, brought forward by a click into it, closed by its
# title-bar button (A was not changed: no question).
xdotool mousemove $((editor_left + 150)) $((editor_bottom + 60)) click 1
screen_settled
click_document_close
poll test -s after.txt || fail "the title-bar button did not end the wait: $(cat run.log)"

# The lines typed, still three lines of the input window, selected and
# entered, run.
xdotool mousemove $((input_left + 150)) $((input_bottom + 60)) click 1
screen_settled
xdotool key ctrl+End shift+Up shift+Up shift+Up
xdotool key Return
poll test -s typed.txt || fail "the lines typed during the wait, entered again, did not run: $(cat run.log)"
grep -q '^ *25' typed.txt || fail "typed.txt: $(cat typed.txt)"
kill "$pid"
wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
