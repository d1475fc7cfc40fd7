#!/usr/bin/env bash
# The Qt back end's Open dialog under Xvfb, answered as a person would:
# the file's name typed into the dialog, then Return; the driver prints
# the path chosen. A screenshot of the dialog is kept in the work folder.
# Usage: file_dialog_under_xvfb.sh WORK_DIR FILE_DIALOG_DRIVER
set -u
script=$(readlink -f "$0")
work=$1 driver=$2
fail() { echo "FAIL: $*"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  rm -rf "$work" && mkdir -p "$work" || exit 1
  exec "$(dirname "$script")/../gui/with_xvfb.sh" 1024x768 bash "$script" "$@"
fi
cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" files && chmod 700 "$XDG_RUNTIME_DIR"
printf 'PRINT 1\n' >"files/quarterly data.zpf"
printf 'PRINT 2\n' >files/other.zpf
printf 'x\n' >files/notes.txt

# Waits (polling, up to 60 s) until the command succeeds.
poll() {
  for _ in $(seq 1 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
dialog_id() { xdotool search --name '^Open Program$' | head -1; }
has_dialog() { [ -n "$(dialog_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" "$work/files" >chosen.txt 2>driver.log &
pid=$!
poll has_dialog || { kill "$pid"; fail "no dialog appeared: $(cat driver.log)"; }
window=$(dialog_id)
# No window manager here: the pointer goes over the dialog and it takes the focus.
xdotool mousemove --window "$window" 200 200
xdotool windowfocus "$window" 2>/dev/null
xdotool type --delay 30 "quarterly data.zpf"
sleep 0.3
import -window root dialog.png 2>/dev/null
# Return takes the name; it is pressed again while the dialog stays up, as
# a person would (the name completer's list may take a press).
for _ in 1 2 3 4 5; do
  ended && break
  xdotool key Return
  for _ in $(seq 1 10); do ended && break; sleep 0.1; done
done
poll ended || { kill "$pid"; fail "the dialog did not close"; }
wait "$pid" || fail "the driver failed: $(cat driver.log)"
expected="$work/files/quarterly data.zpf (type 0)"
[ "$(cat chosen.txt)" = "$expected" ] || fail "chose '$(cat chosen.txt)', not '$expected'"
echo "1 passed, 0 failed"
