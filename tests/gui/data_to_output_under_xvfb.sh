#!/usr/bin/env bash
# Data written to the unit OUTPUT in the workbench under Xvfb: a program
# window that is both input and output runs, by Ctrl+A and Enter, COPY in
# a table format and in free format, REPORT in a table format, and PRT of
# the edited file, portable and comma separated; Ctrl+S writes the window,
# which must hold the data each one wrote, in order, and no error. Under
# openbox, as on a desktop; ran.png shows the window after the run.
# Usage: data_to_output_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# The progress boxes the writers show take the keyboard while they are up:
# the frame gets it back before each Ctrl+S.
saved_with() {
  press_save "$frame"
  grep -qx 'done' run.zpf
}

rm -f edited.zol
cat >run.zpf <<'PRG'
ALLOCATE 3
SET a = t*1.5
COPY(FORMAT=CDF,UNIT=OUTPUT) / a
COPY(FORMAT=FREE,UNIT=OUTPUT) / a
REPORT(ACTION=DEFINE)
REPORT(ACTION=MODIFY,ATROW=1,ATCOL=1) 7 8
REPORT(ACTION=SHOW,FORMAT=CDF,UNIT=OUTPUT)
DEDIT(NEW) edited.zol
STORE a
PRT a
PRT(FORMAT=CDF,UNIT=OUTPUT) a
DISPLAY "done"
PRG
start_window_manager
open_program run.zpf
run_window run.zpf saved_with || {
  shot not_ended
  fail "the program did not run to its end: $(cat -A run.zpf)
windows: $(xdotool search --onlyvisible --pid "$pid" getwindowname %@ 2>/dev/null)
focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)
log: $(cat run.zpf.log)"
}
shot ran
grep -q '^## ' run.zpf && fail "an error was printed: $(cat run.zpf)"
# Each writer's data, in the order the lines ran.
expected='"A",1.500000,3.000000,4.500000
1.500000 3.000000 4.500000
7,8
         1      1.50000      3.00000      4.50000
"","000001","000002","000003"
"A",1.500000,3.000000,4.500000'
found=$(grep -xF "$expected" run.zpf)
[ "$found" = "$expected" ] || fail "the data written are not all in the window: $(cat run.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
