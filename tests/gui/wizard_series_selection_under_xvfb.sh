#!/usr/bin/env bash
# Wizards opened over a selection in the series window, in the workbench
# on a 1024 x 768 desktop with a window manager (openbox), driven as a
# person would: with A, B and C made and all three selected in View >
# Series Window (Ctrl+A), Data/Graphics > Moving Window Statistics opens
# on A, the first selected series (without the selection its series box
# would choose none), and its line is written for A; Statistics >
# Covariance Matrix ("VCV Wizard") opens with A, B and C in its list of
# variables and writes them. The window is input and output in one; Ctrl+S saves it.
# Screenshots are left in WORK_DIR.
# Usage: wizard_series_selection_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager
saved_has() { grep -qF -- "$1" prog.zpf; }
# The program's window (the frame's top left, beside the series window)
# in front again by a click into its text, then Ctrl+S.
save_has() {
  xdotool mousemove 150 250 click 1
  screen_settled
  press_save
  within 3 saved_has "$1"
}
# View > Series Window, every series selected.
select_all_series() {
  open_menu "$pid" alt+v
  xdotool key s
  screen_settled
  xdotool key ctrl+a
  screen_settled
}

: >prog.zpf
open_program prog.zpf
for line in 'ALLOCATE 6' 'SET A = T' 'SET B = T*T' 'SET C = 10-T'; do
  run_line "$line"
done
screen_settled

select_all_series
shot selected
moving_window_wizard 3 AM moving_window
poll save_has 'MVStats(WIDTH=3,MEANS=AM) A' || fail "the wizard did not open on A: $(cat prog.zpf)"

select_all_series
open_menu "$pid" alt+s
xdotool key Down
xdotool key Return
poll has_window '^VCV Wizard$' || fail "Statistics > Covariance Matrix opened no wizard"
dialog=$(window_named '^VCV Wizard$')
focus "$dialog"
shot covariance
# OK stands at the top right of the 330 x 130 dialog units, its centre at
# 296, 15 of them.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH * 296 / 330)) $((HEIGHT * 15 / 130)) click 1
poll no_window '^VCV Wizard$' || fail "OK did not close the covariance wizard"
poll save_has 'A B C' || fail "the covariance wizard did not list A, B and C: $(cat prog.zpf)"
shot written
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
