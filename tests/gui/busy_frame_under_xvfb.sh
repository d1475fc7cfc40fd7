#!/usr/bin/env bash
# The workbench's frame and its children under a person's hands, on a
# real desktop (Xvfb with the openbox window manager):
# - while lines run, the wizard items of the menus are grey (the open
#   Statistics menu is left as a screenshot) and choosing one opens no
#   wizard; once the run is stopped the same keys open it;
# - a press on an inactive child's title bar activates it: the text typed
#   next lands in that window, as its saved file shows;
# - the frame's own close button (a click on openbox's button, at the
#   right end of the decoration above the frame) during a long run does
#   what File > Exit does: the edited input window is asked about, and No
#   ends the process within seconds.
# Screenshots are left in WORK_DIR.
# Usage: busy_frame_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager

ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" >"$ini"
# Says it started, then minutes of work whatever the machine: only a stop
# ends it in time.
printf 'OPEN COPY started.txt\nWRITE(UNIT=COPY) 1\nCLOSE COPY\nCOMPUTE x = 0\nDO k=1,2000000000\n  COMPUTE x = x+1\nEND DO\n' >long.zpf

pid=
alive() { kill -0 "$pid" 2>/dev/null; }
ended() { ! alive; }
start_workbench() {
  "$exe" "$@" >run.log 2>&1 &
  pid=$!
  poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
  xdotool windowactivate "$(frame_id)" 2>/dev/null
  ready "$(frame_id)"
}
# A question box (untitled: the desktop names it after the program) is
# the active window while it is up.
asked() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = zolt ]; }
not_asked() { ! asked; }
start_long_run() {
  rm -f started.txt
  run_line 'SOURCE long.zpf'
  poll test -s started.txt || fail "the long program did not start: $(cat run.log)"
}
# Clicks in the frame's client area at $1 pixels from its left ("w/4":
# a quarter of its width) and $2 from its top.
click_in_frame() {
  local frame WINDOW X Y WIDTH HEIGHT SCREEN
  frame=$(frame_id)
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  xdotool mousemove --window "$frame" $(($(sed 's/w/WIDTH/' <<<"$1"))) "$2" click 1
}
# The toolbar's Stop, the program window's Execute while lines run.
stop_run() { click_in_frame 517 32; }
wizard_open() { has_window '^Univariate Linear Regressions$'; }
# Statistics > Linear Regressions by the keyboard; the open menu is left
# as the screenshot $1.
choose_wizard() {
  xdotool windowactivate "$(frame_id)" 2>/dev/null
  focus "$(frame_id)"
  open_menu "$pid" alt+s
  shot "$1"
  xdotool key r
}

# 1. Wizard items while lines run.
printf '* the program\n' >a.zpf
start_workbench a.zpf
start_long_run
choose_wizard running_menu
within 3 wizard_open && fail "a wizard opened while lines run"
close_menu "$pid"
stop_run
# The window saved says where the run stopped.
press_until ctrl+s holds a.zpf '^## 3120 Interrupted by the user' || {
  shot not_stopped
  fail "the run did not stop: $(cat a.zpf)"
}
choose_wizard stopped_menu
poll wizard_open || fail "Linear Regressions opened no wizard after the run"
shot wizard
focus "$(window_named '^Univariate Linear Regressions$')"
xdotool key Escape
await_no_window '^Univariate Linear Regressions$'

# 2. Title bars. A new window beside the program's, tiled side by side
# (the program's at the left, the new one at the right, their title bars
# at the top of the frame's client area): a press on the inactive one's
# title bar makes it take the keys, judged by which file the typed line
# is saved in (the new window has no name, so its Ctrl+S asks for one).
left_title() { click_in_frame w/4 64; screen_settled; }
right_title() { click_in_frame w*3/4 64; screen_settled; }
xdotool key ctrl+n
screen_settled
open_menu "$pid" alt+w
xdotool key v
poll shows_windows "$pid" "$windows_before_menu" || fail "Window > Tile Side by Side left the menu up"
shot tiled
left_title
shot left_active
run_line '* typed into the program'
poll_saved holds a.zpf 'typed into the program' || fail "a press on the program window's title bar did not activate it: $(cat a.zpf)"
has_window '^Save As$' && fail "Ctrl+S after the press asked for a name"
right_title
shot right_active
xdotool type --delay 20 '* typed into the new window'
xdotool key ctrl+s
poll has_window '^Save As$' || fail "a press on the new window's title bar did not activate it"
focus "$(window_named '^Save As$')"
xdotool key ctrl+a
xdotool type --delay 30 "$work/new.txt"
xdotool key Return
poll holds new.txt 'typed into the new window' || fail "new.txt: $(cat new.txt 2>&1)"
holds a.zpf 'typed into the new window' && fail "the new window's line went into the program: $(cat a.zpf)"
left_title

# 3. The frame's close button during a run, as File > Exit: the edited
# input window is asked about; Cancel keeps the session (the next line
# runs), No ends the workbench at once.
start_long_run
shot before_close
click_frame_close
poll asked || fail "the frame's close button during a run asked nothing"
shot close_question
xdotool key Escape
poll not_asked || fail "Cancel left the question up"
focus "$(frame_id)"
alive || fail "Cancel ended the workbench"
rm -f goes_on.txt
run_line 'OPEN COPY goes_on.txt'
run_line 'WRITE(UNIT=COPY) 40+2'
run_line 'CLOSE COPY'
poll holds goes_on.txt '42' || fail "the session did not go on after Cancel"
start_long_run
click_frame_close
poll asked || fail "the frame's close button during the second run asked nothing"
xdotool key alt+n
within 5 ended || fail "No did not end the workbench within 5 s"
wait "$pid" || fail "exit status $?: $(cat run.log)"
pid=

echo "1 passed, 0 failed"
