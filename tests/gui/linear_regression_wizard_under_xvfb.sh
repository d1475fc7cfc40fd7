#!/usr/bin/env bash
# The linear regression wizard in the workbench under Xvfb, as a person
# uses it: a program runs LINREG Y 1 20 with # CONSTANT X; Statistics,
# Linear Regressions and OK at once write LINREG Y and # Constant X under
# it and run them (Paste AND Execute is on at start), now over the whole
# range; %BETA then equals numpy's least squares on the same data to
# 1e-10 over all 40 entries. Screenshots are left in WORK_DIR
# (first_run.png, wizard.png, second_run.png, beta.png).
# Usage: linear_regression_wizard_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

# The program's window is the input window; a regression's report window
# takes the focus, so a person clicks the program's title bar before
# typing. What ran is seen in the program's window, where DISPLAY writes.
# A click on the program window's title bar, near its left end: the
# program window is the first, at the top left of the frame's work area,
# and windows opened later may cover the rest of it.
to_program() {
  xdotool mousemove $((program_left + 60)) $(((program_top + program_bottom) / 2)) click 1
  xdotool key ctrl+End
}
# Ctrl+S in the program's window, then whether the file holds a line that
# matches.
saved_with() { to_program; press_save; grep -qE "$1" regress.zpf; }

printf 'ALLOCATE 40\nSET X = SIN(T)+0.05*T\nSET Y = 1.5+2.0*X+0.3*COS(3*T)\nLINREG Y 1 20\n# CONSTANT X\nDISPLAY "ran" %%NOBS\n' \
  >regress.zpf
open_program regress.zpf
program_band=$(active_document)
read -r program_left program_top _ program_bottom <<<"$program_band"
[ -n "${program_bottom:-}" ] || fail "the program window is not the active window"
xdotool key ctrl+a
xdotool key Return
# The report window the run opens becomes the active one.
report_shown() { local band; band=$(active_document) && [ -n "$band" ] && [ "$band" != "$program_band" ]; }
poll report_shown || { kill "$pid"; fail "the run opened no report window"; }
read -r _ report_top report_right report_bottom <<<"$(active_document)"
poll saved_with '^ *ran +20 *$' || { kill "$pid"; fail "the program did not run: $(cat regress.zpf)"; }
shot first_run

# The wizard is opened with the regression's report window active (a
# click on its title bar, near its right end, which the program window
# does not cover): its text still goes to the input window.
xdotool mousemove $((report_right - 120)) $(((report_top + report_bottom) / 2)) click 1
shot report_active
open_menu "$pid" alt+s
xdotool key r
poll has_window '^Univariate Linear Regressions$' || { kill "$pid"; fail "Linear Regressions opened no wizard"; }
shot wizard
xdotool windowfocus "$(window_named '^Univariate Linear Regressions$')" 2>/dev/null
xdotool key Return
poll no_window '^Univariate Linear Regressions$' || { kill "$pid"; fail "OK did not close the wizard"; }
shot second_run
to_program
xdotool type --delay 20 'DISPLAY %NOBS *.############## %BETA(1) %BETA(2)'
xdotool key Return
poll saved_with '^ *40 +-?[0-9.]+ +-?[0-9.]+ *$' ||
  { kill "$pid"; fail "%BETA was not shown: $(cat regress.zpf)"; }
shot beta
kill "$pid"; wait "$pid" 2>/dev/null

/usr/bin/python3 - regress.zpf <<'PYTHON' || fail "the second run differs: $(cat regress.zpf)"
import re, sys
import numpy as np
lines = open(sys.argv[1]).read().split("\n")
# The wizard's two lines stand after the program's, as it writes them;
# series 0 is written by its display name, Constant.
first = lines.index("LINREG Y 1 20")
wizard = [i for i, line in enumerate(lines) if line == "LINREG Y"]
assert wizard and wizard[0] > first, "LINREG Y did not land after the program"
assert lines[wizard[0] + 1] == "# Constant X", "the regressor line differs: %r" % lines[wizard[0] + 1]
shown = [line for line in lines if re.fullmatch(r" *40 +-?[\d.]+ +-?[\d.]+ *", line)]
beta = np.array([float(v) for v in shown[-1].split()[1:]])
t = np.arange(1, 41, dtype=float)
x = np.sin(t) + 0.05 * t
y = 1.5 + 2.0 * x + 0.3 * np.cos(3 * t)
expected = np.linalg.lstsq(np.column_stack([np.ones_like(x), x]), y, rcond=None)[0]
assert np.max(np.abs(beta - expected)) < 1e-10, "%BETA {}, numpy {}".format(beta, expected)
PYTHON
echo "1 passed, 0 failed"
