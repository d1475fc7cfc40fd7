#!/usr/bin/env bash
# The help as a person meets it under Xvfb: F1 in the frame asks the
# browser (a stand-in xdg-open on PATH that records the address) for the
# active program window's page (help/textwindows.html), and Help, Contents
# for help/index.html beside the program; --help prints the usage and
# ends with 0, an unknown switch prints it and ends with 2, with a display
# too, opening no window. Then, on a desktop (openbox) without a browser,
# where the opener tries for 10 s before it gives up, as xdg-open does on
# a loaded machine, F1 in the Panel Regression wizard shows an alert over
# the wizard naming its page (help_wizard_alert.png), and the wizard stays.
# Usage: help_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"

# The stand-in browser.
mkdir -p bin
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/urls.txt"\n' "$work" >bin/xdg-open
chmod +x bin/xdg-open
export PATH=$work/bin:$PATH

# With a display, --help and a bad switch still only print the usage.
"$exe" --help >usage.txt 2>usage_errors.txt
status=$?
[ $status -eq 0 ] || fail "--help ended with $status"
grep -q "^Usage: zoltv9_pro -RUN" usage.txt || fail "--help printed: $(cat usage.txt)"
"$exe" -bogus >bad.txt 2>bad_errors.txt
status=$?
[ $status -eq 2 ] || fail "-bogus ended with $status"
grep -q "^zoltv9_pro: unknown switch -bogus" bad_errors.txt || fail "-bogus said: $(cat bad_errors.txt)"
grep -q "^Usage: zoltv9_pro -RUN" bad_errors.txt || fail "-bogus printed no usage"

index=$(readlink -f "$build/help/index.html")
[ -f "$index" ] || fail "no help/index.html beside the program"

has_frame() { [ -n "$(frame_id)" ]; }
asked() { [ "$(wc -l <urls.txt 2>/dev/null || echo 0)" -ge "$1" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" >workbench.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat workbench.log)"
window=$(frame_id)
# The frame may still be starting: F1 is pressed again until the browser is asked.
for _ in $(seq 1 20); do
  focus "$window"
  xdotool key F1
  poll asked 1 && break
done
asked 1 || { kill "$pid"; fail "F1 asked the browser for nothing: $(cat workbench.log)"; }
# The empty program window the frame opens is active: F1 asks for its page.
editor_page=$(readlink -f "$build/help/textwindows.html")
[ "$(sed -n 1p urls.txt)" = "file://$editor_page" ] || { kill "$pid"; fail "F1 asked for $(sed -n 1p urls.txt), not file://$editor_page"; }

focus "$window"
open_menu "$pid" alt+h
xdotool key c
poll asked 2 || { kill "$pid"; fail "Help, Contents asked the browser for nothing"; }
[ "$(sed -n 2p urls.txt)" = "file://$index" ] || { kill "$pid"; fail "Help, Contents asked for $(sed -n 2p urls.txt)"; }

focus "$window"
open_menu "$pid" alt+f
xdotool key x
poll ended || { kill "$pid"; fail "the workbench did not end"; }
wait "$pid"

# No browser: the opener gives up after 10 s, saying so only on its
# standard error.
printf '#!/bin/sh\nsleep 10\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' >bin/xdg-open
start_window_manager
open_workbench
open_menu "$pid" alt+s
xdotool key Down Down Down Down Return
poll has_window '^Panel Regression Wizard$' || { kill "$pid"; fail "Statistics, Panel Data Regressions opened no wizard"; }
wizard=$(window_named '^Panel Regression Wizard$')
focus "$wizard"
xdotool key F1
poll has_window '^Alert$' || { kill "$pid"; fail "F1 in the wizard without a browser showed no alert: $(cat run.log)"; }
grep -q "no method available for opening file://$(readlink -f "$build/help/dialogpaneldataregressionswizard.html")" run.log ||
  { kill "$pid"; fail "F1 in the wizard asked for another page: $(cat run.log)"; }
shot help_wizard_alert
xdotool windowfocus "$(window_named '^Alert$')" 2>/dev/null
xdotool key Return
poll no_window '^Alert$' || { kill "$pid"; fail "the alert stayed"; }
has_window '^Panel Regression Wizard$' || { kill "$pid"; fail "the wizard closed with the alert"; }
focus "$wizard"
xdotool key Escape
poll no_window '^Panel Regression Wizard$' || { kill "$pid"; fail "Escape did not close the wizard"; }
focus "$frame"
open_menu "$pid" alt+f
xdotool key x
poll ended || { kill "$pid"; fail "the workbench did not end"; }
wait "$pid"
echo "1 passed, 0 failed"
