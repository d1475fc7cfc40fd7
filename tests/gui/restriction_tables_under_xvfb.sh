#!/usr/bin/env bash
# Statistics > Regression Tests in the workbench after a LINREG of Y on
# CONSTANT and X (no report window), on a 1024 x 768 desktop with a window manager
# (openbox), driven as a person would. The chooser "Regression
# Restrictions" shows its title whole (chooser.png); then its two table
# dialogs answer every way out:
# - Other Constant Restrictions: 2 typed under Constant and OK clicked at
#   once writes TEST(NOZEROS), # 1, # 2;
# - the same untouched: OK says "No Test Values Provided" and keeps the
#   dialog, whose Escape then closes it; a typed 7 and Escape closes it
#   too, and the Cancel button likewise: nothing is written;
# - General Linear Restrictions: 1 typed in the first cell, Tab to the
#   title, "g's" and Enter write RESTRICT(TITLE="g's") 1, # 1, # 1 0
#   (the apostrophe calls for double quotes), which runs.
# The window is input and output in one; Ctrl+S saves it. Screenshots
# are left in WORK_DIR.
# Usage: restriction_tables_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager
saved_holds() { grep -qxF -- "$1" prog.zpf; }
save_holds() { press_save; within 3 saved_holds "$1"; }
saved_has() { grep -qF -- "$1" prog.zpf; }
save_has() { press_save; within 3 saved_has "$1"; }
saved_lines() { press_save; within 3 test "$(wc -l <prog.zpf)" -eq "$1"; }

# Clicks the dialog $1 at $2 pixels left of its right edge and $3 above
# its bottom (its buttons' row).
click_from_corner() {
  local width height
  eval "$(xdotool getwindowgeometry --shell "$1")"
  width=$WIDTH height=$HEIGHT
  xdotool mousemove --window "$1" $((width - $2)) $((height - $3)) click 1
}
click_ok() { click_from_corner "$1" 160 22; }
click_cancel() { click_from_corner "$1" 58 22; }

# Opens the table dialog of the chooser's radio button $1 (1 other
# constant, 2 general): sets table.
open_table() {
  focus "$frame"
  open_menu "$pid" alt+s
  xdotool key t
  poll has_window '^Regression Restrictions$' || fail "Regression Tests opened no chooser"
  local chooser
  chooser=$(window_named '^Regression Restrictions$')
  focus "$chooser"
  [ "$1" = 1 ] || shot chooser
  # The radio buttons stand one under the other, 21 pixels apart.
  xdotool mousemove --window "$chooser" 25 $((44 + 21 * $1)) click 1
  xdotool key Return
  poll has_window '^General Restrictions$' || fail "the chooser opened no table dialog"
  table=$(window_named '^General Restrictions$')
  focus "$table"
  screen_settled
}

: >prog.zpf
open_program prog.zpf
for line in 'ALLOCATE 10' 'SET X = T' 'SET Y = 2*T + %IF(T==3,1,0)' 'LINREG(NOPRINT) Y' '# CONSTANT X'; do
  run_line "$line"
done
screen_settled

# One value typed, OK clicked at once.
open_table 1
xdotool type --delay 30 '2'
shot typed
click_ok "$table"
await_no_window '^General Restrictions$'
poll save_holds '# 2' || fail "OK did not write the typed value: $(cat prog.zpf)"
grep -A2 -xF 'TEST(NOZEROS)' prog.zpf | tr '\n' '|' | grep -qF 'TEST(NOZEROS)|# 1|# 2|' ||
  fail "the TEST lines differ: $(cat prog.zpf)"
# It ran at once (Y = 2T + a bump at T = 3: the constant's t is -7.9).
poll save_has 't(8)=  -7.904897' || fail "the TEST did not run: $(cat prog.zpf)"
lines=$(wc -l <prog.zpf)

# Untouched: OK refused with a message, then Escape.
open_table 1
windows=$(visible_windows "$pid")
click_ok "$table"
poll more_windows "$pid" "$windows" || fail "OK on an empty table showed no message"
shot refused
xdotool key Return
poll shows_windows "$pid" "$windows" || fail "the message did not close"
has_window '^General Restrictions$' || fail "the refused OK closed the dialog"
focus "$table"
xdotool key Escape
await_no_window '^General Restrictions$'
# Typed, then Escape; then the Cancel button.
open_table 1
xdotool type --delay 30 '7'
xdotool key Escape
await_no_window '^General Restrictions$'
open_table 1
xdotool type --delay 30 '7'
click_cancel "$table"
await_no_window '^General Restrictions$'
saved_lines "$lines" || fail "a cancelled dialog wrote: $(cat prog.zpf)"

# General: Tab leaves the table for the title; Enter is OK.
open_table 2
xdotool type --delay 30 '1'
xdotool key Tab
xdotool type --delay 30 "g's"
shot general
xdotool key Return
await_no_window '^General Restrictions$'
poll save_holds 'RESTRICT(TITLE="g'"'"'s") 1' || fail "no RESTRICT line: $(cat prog.zpf)"
grep -A2 -xF 'RESTRICT(TITLE="g'"'"'s") 1' prog.zpf | tr '\n' '|' | grep -qF 'RESTRICT(TITLE="g'"'"'s") 1|# 1|# 1 0|' ||
  fail "the RESTRICT lines differ: $(cat prog.zpf)"
poll save_has 't(8)=  -1.216138' || fail "the RESTRICT did not run: $(cat prog.zpf)"
grep -qxF "g's" prog.zpf || fail "the title was not shown whole: $(cat prog.zpf)"
shot written
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
