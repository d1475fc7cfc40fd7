#!/usr/bin/env bash
# A document window of the Qt back end under Xvfb, driven as a person would
# (the test driver shows 10^4 numbered lines): Page Down, the wheel, a
# click, F1 and Ctrl+W reach it or the frame; screenshots are left in
# WORK_DIR (surface.png, page_down.png, wheel.png, closed.png,
# toolbar.png). The toolbar's buttons report their presses.
# Usage: surface_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$(readlink -f "$1") work=$2
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$script")/with_xvfb.sh" 1280x1024 bash "$script" "$@"
fi
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }

# Waits (polling, up to 60 s) until the command succeeds.
poll() {
  for _ in $(seq 1 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name '^Surface Driver' | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" >driver.log 2>driver.err &
pid=$!
poll has_frame || fail "no frame appeared: $(cat driver.err)"
poll said painted || fail "the document was never painted"
window=$(xdotool search --name '^Surface Driver' | head -1)
xdotool windowfocus "$window" 2>/dev/null
sleep 0.3
import -window root surface.png 2>/dev/null

# The frame fills the screen; the maximised document fills the MDI area,
# so the screen's middle is on the surface.
xdotool key Next
poll said "top [1-9][0-9]*" || fail "Page Down did not scroll"
page=$(grep -m1 '^top ' driver.log | cut -d' ' -f2)
import -window root page_down.png 2>/dev/null
xdotool mousemove 640 500 click 5
poll said "top $((page + 1))" || fail "the wheel did not scroll one line"
import -window root wheel.png 2>/dev/null
xdotool mousemove 640 500 click 1
poll said "click line [0-9]*" || fail "the click did not reach the surface"
xdotool key F1
poll said "command 10083" || fail "F1 did not reach its command"
xdotool key ctrl+w
poll said "command 10005" || fail "Ctrl+W did not reach Close"
sleep 0.3
import -window root closed.png 2>/dev/null
# The toolbar's buttons (at the top left, below the menu bar): Undo and
# Execute Instructions report their presses, the greyed Find does not.
xdotool mousemove 20 32 click 1
poll said "toolbar 1" || fail "the Undo button did not reach the frame"
xdotool mousemove 102 32 click 1
xdotool mousemove 208 32 click 1
poll said "toolbar 6" || fail "the Execute button did not reach the frame"
said "toolbar 3" && fail "the greyed Find button sent its command"
import -window root toolbar.png 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key x
poll ended || fail "Alt+F X did not end the driver"
wait "$pid"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
