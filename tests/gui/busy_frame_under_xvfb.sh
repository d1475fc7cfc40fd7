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
if [ -z "${DISPLAY:-}" ]; then
  rm -rf "$work" && mkdir -p "$work" || exit 1
  exec "$(dirname "$script")/with_xvfb.sh" 1024x768 bash "$script" "$@"
fi
cd "$work" || exit 1
. "$(dirname "$script")/xvfb_session.sh"
command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps.sh)"

pid=
openbox --sm-disable >openbox.log 2>&1 &
wm=$!
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill "$wm" 2>/dev/null
}
trap finish EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
poll wm_ready || fail "openbox did not start: $(cat openbox.log)"

ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" >"$ini"
# Says it started, then minutes of work whatever the machine: only a stop
# ends it in time.
printf 'OPEN COPY started.txt\nWRITE(UNIT=COPY) 1\nCLOSE COPY\nCOMPUTE x = 0\nDO k=1,2000000000\n  COMPUTE x = x+1\nEND DO\n' >long.zpf

alive() { kill -0 "$pid" 2>/dev/null; }
ended() { ! alive; }
shot() { sleep 0.4; import -window root "$1.png" 2>/dev/null; }
holds() { grep -q -- "$2" "$1" 2>/dev/null; }
# Waits up to $1 seconds until the rest of the line succeeds.
within() {
  local tries=$(($1 * 5))
  shift
  for _ in $(seq 1 "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
frame_id() { window_named '^Korvane Pro \(32-bit\)$'; }
start_workbench() {
  "$exe" "$@" >run.log 2>&1 &
  pid=$!
  poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
  xdotool windowactivate "$(frame_id)" 2>/dev/null
  sleep 1
}
# A question box (untitled: the desktop names it after the program) is
# the active window while it is up.
asked() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = zolt ]; }
# A line typed at the end of the active window and run with Enter.
run_line() {
  xdotool key ctrl+End
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.5
}
start_long_run() {
  rm -f started.txt
  run_line 'SOURCE long.zpf'
  poll test -s started.txt || fail "the long program did not start: $(cat run.log)"
}
# The toolbar's Stop.
stop_run() { xdotool mousemove 517 51 click 1; }
wizard_open() { has_window '^Univariate Linear Regressions$'; }
# Statistics > Linear Regressions by the keyboard.
choose_wizard() {
  xdotool windowactivate "$(frame_id)" 2>/dev/null
  xdotool key alt+s
  sleep 0.5
  [ -n "${1:-}" ] && shot "$1"
  xdotool key r
}

# 1. Wizard items while lines run.
printf '* the program\n' >a.zpf
start_workbench a.zpf
start_long_run
choose_wizard running_menu
within 3 wizard_open && fail "a wizard opened while lines run"
xdotool key Escape
sleep 0.3
stop_run
# The window saved says where the run stopped.
stopped() {
  xdotool key ctrl+s
  sleep 0.3
  holds a.zpf '^## 3120 Interrupted by the user'
}
within 10 stopped || { shot not_stopped; fail "the run did not stop: $(cat a.zpf)"; }
choose_wizard stopped_menu
poll wizard_open || fail "Linear Regressions opened no wizard after the run"
shot wizard
xdotool windowactivate "$(window_named '^Univariate Linear Regressions$')" 2>/dev/null
xdotool key Escape
poll sh -c "! xdotool search --name '^Univariate Linear Regressions$' | grep -q ." || fail "Escape left the wizard up"

# 2. Title bars. A new window beside the program's, tiled side by side
# (the program's at the left, the new one at the right, their title bars
# at the top of the frame's client area): a press on the inactive one's
# title bar makes it take the keys, judged by which file the typed line
# is saved in (the new window has no name, so its Ctrl+S asks for one).
left_title() { xdotool mousemove 150 83 click 1; sleep 0.5; }
right_title() { xdotool mousemove 650 83 click 1; sleep 0.5; }
xdotool key ctrl+n
sleep 0.5
xdotool key alt+w
sleep 0.5
xdotool key v
sleep 0.5
shot tiled
left_title
shot left_active
run_line '* typed into the program'
xdotool key ctrl+s
poll holds a.zpf 'typed into the program' || fail "a press on the program window's title bar did not activate it: $(cat a.zpf)"
has_window '^Save As$' && fail "Ctrl+S after the press asked for a name"
right_title
shot right_active
xdotool type --delay 20 '* typed into the new window'
xdotool key ctrl+s
poll has_window '^Save As$' || fail "a press on the new window's title bar did not activate it"
xdotool windowactivate "$(window_named '^Save As$')" 2>/dev/null
xdotool key ctrl+a
xdotool type --delay 30 "$work/new.txt"
xdotool key Return
poll holds new.txt 'typed into the new window' || fail "new.txt: $(cat new.txt 2>&1)"
holds a.zpf 'typed into the new window' && fail "the new window's line went into the program: $(cat a.zpf)"
left_title

# 3. The frame's close button during a run, as File > Exit: the edited
# input window is asked about; Cancel keeps the session (the next line
# runs), No ends the workbench at once.
# The decoration openbox put above the frame's client area holds the
# button, at its right end.
click_frame_close() {
  local info left top decoration width
  info=$(xwininfo -id "$(frame_id)")
  left=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  decoration=$(sed -n 's/.*Relative upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  xdotool mousemove $((left + width - 10)) $((top - decoration / 2)) click 1
}
start_long_run
shot before_close
click_frame_close
poll asked || fail "the frame's close button during a run asked nothing"
shot close_question
xdotool key Escape
poll sh -c "! [ \"\$(xdotool getactivewindow getwindowname 2>/dev/null)\" = zolt ]" || fail "Cancel left the question up"
sleep 0.5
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
