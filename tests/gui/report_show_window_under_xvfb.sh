#!/usr/bin/env bash
# REPORT(ACTION=SHOW,WINDOW=...) in the workbench, on a 1024 x 768 desktop
# with a window manager (openbox), driven as a person would: with the
# input window maximised, the typed REPORT lines open a report window
# titled "Fruit Table" in front, which File/Export saves (comma
# separated) with the cells the program put there; the shown report
# enters the report history, so once its window is closed the Window
# menu's "Report Windows" popup opens it again under the report's own
# title, "Fruit", with the same cells. Screenshots are left in WORK_DIR
# (shown.png, history_menu.png, restored.png) to be looked at.
# Usage: report_show_window_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=
start_window_manager

frame_title() { xdotool getwindowname "$frame" 2>/dev/null; }
in_front() { [ "$(frame_title)" = "Korvane Pro (32-bit) - [$1]" ]; }
maximise_active() {
  local left top right bottom
  read -r left top right bottom <<<"$(active_document)"
  [ -n "${bottom:-}" ] || fail "no active document window to maximise"
  xdotool mousemove $((right - 60)) $((bottom + 40))
  xdotool mousemove $((right - 34)) $(((top + bottom) / 2)) click 1
}
# File/Export on the active report, answered with the file name.
save_report() {
  open_menu "$pid" alt+f
  xdotool key e
  poll has_window '^Export Report$' || fail "File/Export showed no Export Report dialog for $1"
  focus "$(window_named '^Export Report$')"
  xdotool key ctrl+a
  xdotool type --delay 30 "$work/$1"
  xdotool key Return
  poll test -s "$1" || fail "the export did not write $1"
}
# The saved report $1 holds the rows apples 12 and pears 7.5.
holds_fruit() {
  /usr/bin/python3 - "$1" <<'CHECK'
import csv, sys
rows = {}
for row in csv.reader(open(sys.argv[1])):
    cells = [c.strip() for c in row if c.strip()]
    if len(cells) == 2:
        rows[cells[0]] = float(cells[1])
sys.exit(0 if rows == {"apples": 12.0, "pears": 7.5} else 1)
CHECK
}

open_workbench
maximise_active
poll in_front 'noname00.txt{io}' || fail "the input window did not maximise: $(frame_title)"
run_line 'REPORT(ACTION=DEFINE,TITLE="Fruit")'
run_line 'REPORT(ACTION=MODIFY,ROW=NEW,ATCOL=1) "apples" 12'
run_line 'REPORT(ACTION=MODIFY,ROW=NEW,ATCOL=1) "pears" 7.5'
run_line 'REPORT(ACTION=SHOW,WINDOW="Fruit Table")'
poll in_front 'Fruit Table' || { shot failed; fail "no report window in front: $(frame_title)"; }
shot shown
save_report shown.csv
holds_fruit shown.csv || fail "the shown report differs: $(cat shown.csv)"

xdotool key ctrl+w
report_gone() { ! in_front 'Fruit Table'; }
poll report_gone || fail "Ctrl+W did not close the report: $(frame_title)"
screen_settled
# The popup stands above the list of windows (one, the input window): Up
# twice from the first item reaches it.
open_menu "$pid" alt+w
xdotool key Up Up Right
screen_settled
shot history_menu
xdotool key 1
poll in_front 'Fruit' || { shot failed; fail "the history's item opened no report: $(frame_title)"; }
shot restored
save_report restored.csv
holds_fruit restored.csv || fail "the restored report differs: $(cat restored.csv)"
echo "1 passed, 0 failed"
