#!/usr/bin/env bash
# The panel data wizard in the workbench under Xvfb, as a person uses it
# after a fixed-effects regression on Grunfeld's data (gretl's copy,
# tests/programs/panel/grunfeld.csv): Statistics, Panel Data Regressions,
# Method moved from "Fixed Effects" to "Random Effects" by a key, OK. The
# list shows the constant the method needs, the line written is
# PREG(METHOD=RANDOM,EFFECTS=INDIV) INVEST with # Constant VALUE KSTOCK
# under it, and it runs (Paste AND Execute is on at start) with three
# coefficients. Screenshots are left in WORK_DIR (fixed.png, wizard.png,
# random.png, ran.png).
# Usage: panel_wizard_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

cp "$(dirname "$script")/../programs/panel/grunfeld.csv" .
has_line() { grep -qxE -- "$1" panel.zpf; }
# The program window is the input window; a regression's report window
# takes the focus, so a person clicks the program's title bar (near its
# left end, which later windows leave free) before typing or saving.
to_program() {
  xdotool mousemove $((program_left + 60)) $(((program_top + program_bottom) / 2)) click 1
  xdotool key ctrl+End
}
# Ctrl+S in the program window (input and output), then whether it holds
# the line.
saved_with() { to_program; press_save; has_line "$1"; }
wizard='^Panel Regression Wizard$'

printf '%s\n' 'CALENDAR(PANELOBS=20)' 'ALLOCATE 10//20' 'OPEN DATA grunfeld.csv' \
  'DATA(FORMAT=CDF,ORG=COL) 1//1 10//20 invest value kstock' 'PREG(METHOD=FIXED) invest' '# value kstock' \
  'DISPLAY "fixed" %NREG' >panel.zpf
open_program panel.zpf
read -r program_left program_top _ program_bottom <<<"$(active_document)"
[ -n "${program_bottom:-}" ] || fail "the program window is not the active window"
xdotool key ctrl+a Return
poll saved_with '^ *fixed +2 *$' || { kill "$pid"; fail "the fixed-effects run did not end: $(cat panel.zpf)"; }
shot fixed

# Statistics: Univariate Statistics, Covariance Matrix, Linear
# Regressions, Limited/Discrete Dependent Variables, then Panel Data
# Regressions.
for _ in 1 2 3; do
  focus "$frame"
  open_menu "$pid" alt+s
  xdotool key Down Down Down Down Return
  within 5 has_window "$wizard" && break
  xdotool key Escape Escape
done
has_window "$wizard" || { import -window root no_wizard.png; kill "$pid"; fail "Panel Data Regressions opened no wizard"; }
dialog=$(window_named "$wizard")
focus "$dialog"
shot wizard
# The dependent variable has the keyboard; Tab reaches Method, whose next
# item is Random Effects.
xdotool key Tab Down
screen_settled
shot random
xdotool key Return
poll no_window "$wizard" || { kill "$pid"; fail "OK did not close the wizard"; }
focus "$frame"
to_program
xdotool type --delay 20 'DISPLAY "random" %NREG'
xdotool key Return
poll saved_with '^ *random +3 *$' || { kill "$pid"; fail "the random-effects line did not run: $(cat panel.zpf)"; }
shot ran
kill "$pid"; wait "$pid" 2>/dev/null

grep -n '^## ' panel.zpf && fail "an error: $(cat panel.zpf)"
written=$(grep -n '^PREG(METHOD=RANDOM' panel.zpf | cut -d: -f1)
[ -n "$written" ] || fail "no random-effects line: $(cat panel.zpf)"
[ "$(sed -n "${written}p" panel.zpf)" = 'PREG(METHOD=RANDOM,EFFECTS=INDIV) INVEST' ] ||
  fail "the line differs: $(sed -n "${written}p" panel.zpf)"
[ "$(sed -n "$((written + 1))p" panel.zpf)" = '# Constant VALUE KSTOCK' ] ||
  fail "the regressors differ: $(sed -n "$((written + 1))p" panel.zpf)"
echo "1 passed, 0 failed"
