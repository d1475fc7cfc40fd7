#!/usr/bin/env bash
# The help as a person meets it under Xvfb: F1 in the frame asks the
# browser (a stand-in xdg-open on PATH that records the address) for the
# active program window's page (help/textwindows.html), and Help, Contents
# for help/index.html beside the program; --help prints the usage and
# ends with 0, an unknown switch prints it and ends with 2, with a display
# too, opening no window.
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
echo "1 passed, 0 failed"
