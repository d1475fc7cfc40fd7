#!/usr/bin/env bash
# The abort box "PrinterBox" under Xvfb: while a long document prints into
# a PDF file, the box shows it (printer.png is kept); pressing its Cancel
# stops the document, and the file that was there stays as it was.
# Usage: printer_box_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$1 work=$2
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
box_id() { xdotool search --onlyvisible --name '^Print$' | head -1; }
has_box() { [ -n "$(box_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

printf 'the old file' >listing.pdf
"$driver" "$work/listing.pdf" >driver.log 2>&1 &
pid=$!
poll has_box || { kill "$pid"; fail "no abort box appeared: $(cat driver.log)"; }
box=$(box_id)
shot printer "$box"
timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus "$box" 2>/dev/null
# Cancel is the box's default button.
xdotool key --window "$box" Return
poll ended || { kill "$pid"; fail "Cancel did not stop the document"; }
wait "$pid" || fail "exit status $?: $(cat driver.log)"
grep -q '^cancelled after [0-9]* lines$' driver.log || fail "$(cat driver.log)"
[ "$(cat listing.pdf)" = "the old file" ] || fail "the old file was replaced"
[ "$(ls | grep -c pdf)" = 1 ] || fail "a file was left behind: $(ls)"
echo "1 passed, 0 failed"
