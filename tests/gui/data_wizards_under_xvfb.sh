#!/usr/bin/env bash
# Wizards of the workbench under Xvfb, opened from their menus as a person
# would, in a program window that is both input and output:
# Data/Graphics > Transformations, GY typed, "Growth Rate" of Y, Enter:
# the line SET GY = (Y/Y{1}-1) lands in the window and runs (GY(2) is
# then 0.5); Help > Pseudo-Code Generator > Monte Carlo/Gibbs Loop...,
# Enter: the skeleton lands as one block and runs (DRAW is then past the
# draws) without an error.
# Screenshots are left in WORK_DIR.
# Usage: data_wizards_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

has_line() { grep -qx -- "$1" "$2"; }
saved_with() { press_save; has_line "$1" "$2"; }

# Opens a menu item until the dialog titled $1 shows; the command after it
# chooses the item.
open_wizard() {
  local title=$1
  shift
  for _ in 1 2 3; do
    focus "$frame"
    "$@"
    within 5 has_window "^$title\$" && return 0
    xdotool key Escape Escape
  done
  return 1
}
# Opens the menu by its key and clicks the row at height $2: the rows stand
# where the menu table puts them, greyed or not.
click_menu_row() {
  open_menu "$pid" "$1"
  xdotool mousemove --window "$frame" 225 "$2" click 1
}

# ---- Transformations
printf 'ALLOCATE 10\nSET Y = T+1\nDISPLAY "ready"\n' >transform.zpf
open_program transform.zpf
run_window transform.zpf saved_with ready transform.zpf || fail "the program did not run: $(cat transform.zpf)"
xdotool key ctrl+End
# Data/Graphics, Transformations: the sixth row, below a separator.
open_wizard "Basic Transformations" click_menu_row alt+d 141 ||
  { import -window root no_dialog.png; kill "$pid"; fail "Transformations opened no dialog"; }
dialog=$(window_named '^Basic Transformations$')
shot transformations
# Create: GY; By/As: three up from "General-Input Formula" is "Growth Rate";
# From: Y, the only series, preselected.
xdotool type --delay 30 'GY'
xdotool key Tab Up Up Up
shot filled
xdotool key Return
within 6 no_window '^Basic Transformations$' || { shot refused; kill "$pid"; fail "OK was refused"; }
shot inserted
# The closed dialog leaves the keyboard to nobody: the frame takes it back.
focus "$frame"
xdotool key ctrl+End
xdotool type --delay 30 'DISPLAY GY(2)'
xdotool key Return
poll saved_with 'SET GY = (Y/Y{1}-1)' transform.zpf || fail "the line did not land: $(cat transform.zpf)"
poll saved_with ' *0.5\(0*\)' transform.zpf || fail "the line did not run: $(cat transform.zpf)"
grep -q '^## ' transform.zpf && fail "an error: $(cat transform.zpf)"
shot transformed
kill "$pid"; wait "$pid" 2>/dev/null

# ---- Monte Carlo/Gibbs skeleton
: >mc.zpf
open_program mc.zpf
# Help: Contents, Update Procedures..., Find in Files..., then the
# Pseudo-Code Generator whose first item is Monte Carlo/Gibbs Loop...
open_wizard "Monte Carlo/Gibbs Pseudo-code Generator" xdotool key alt+h Down Down Down Right Return ||
  { import -window root no_mc_dialog.png; kill "$pid"; fail "Monte Carlo/Gibbs Loop... opened no dialog"; }
shot monte_carlo
xdotool key Return
await_no_window '^Monte Carlo/Gibbs Pseudo-code Generator$'
focus "$frame"
poll saved_with 'INFOBOX(ACTION=REMOVE)' mc.zpf || fail "no skeleton: $(cat mc.zpf)"
shot skeleton
# Saving drops the blanks that end the bare comment marks.
want=$(printf '%s\n' 'COMPUTE NDRAWS=100' '*' "* Do any calculations that aren't specific to a draw." \
  '* Initialize anything needed for holding results of draws' '*' \
  'INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=1,UPPER=NDRAWS) ""' 'DO DRAW=1,NDRAWS' '   *' \
  '   * Do new draw from distribution' '   *' '   INFOBOX(CURRENT=DRAW)' '   *' \
  '   * Do bookkeeping here. Save results for entry DRAW' '   *' 'END DO' 'INFOBOX(ACTION=REMOVE)')
head -16 mc.zpf | cmp -s - <(printf '%s\n' "$want") || fail "the skeleton is not one block: $(cat -A mc.zpf)"
# The loop ran: its variable stands past the draws.
xdotool key ctrl+End
xdotool type --delay 30 'DISPLAY DRAW'
xdotool key Return
poll saved_with ' *10[01]' mc.zpf || fail "the skeleton did not run: $(cat mc.zpf)"
grep -q '^## ' mc.zpf && fail "an error: $(cat mc.zpf)"
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
