#!/usr/bin/env bash
# The Qt back end's Open dialog under Xvfb, answered as a person would:
# the file's name typed into the dialog, then Return; the driver prints
# the path chosen. A screenshot of the dialog is kept in the work folder.
# Usage: file_dialog_under_xvfb.sh WORK_DIR FILE_DIALOG_DRIVER
set -u
script=$(readlink -f "$0")
work=$1 driver=$2
. "$(dirname "$script")/../gui/xvfb_session.sh" 1024x768 "$@"
mkdir -p files
printf 'PRINT 1\n' >"files/quarterly data.zpf"
printf 'PRINT 2\n' >files/other.zpf
printf 'x\n' >files/notes.txt

dialog_id() { xdotool search --name '^Open Program$' | head -1; }
has_dialog() { [ -n "$(dialog_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" "$work/files" >chosen.txt 2>driver.log &
pid=$!
poll has_dialog || { kill "$pid"; fail "no dialog appeared: $(cat driver.log)"; }
window=$(dialog_id)
# No window manager here: the pointer goes over the dialog and it takes the focus.
xdotool mousemove --window "$window" 200 200
focus "$window"
xdotool type --delay 30 "quarterly data.zpf"
shot dialog
# Return takes the name; it is pressed again while the dialog stays up, as
# a person would (the name completer's list may take a press).
press_until Return ended
poll ended || { kill "$pid"; fail "the dialog did not close"; }
wait "$pid" || fail "the driver failed: $(cat driver.log)"
expected="$work/files/quarterly data.zpf (type 0)"
[ "$(cat chosen.txt)" = "$expected" ] || fail "chose '$(cat chosen.txt)', not '$expected'"
echo "1 passed, 0 failed"
