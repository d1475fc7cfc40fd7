#!/usr/bin/env bash
# The workbench's frame under Xvfb, driven as a person would: it fills the
# screen, Alt+F X and the window manager's close both end it with 0; with
# no display it says why and exits 2; a batch run maps no Qt library.
# Usage: frame_under_xvfb.sh BUILD_DIR WORK_DIR SEND_DELETE_WINDOW
set -u
script=$(readlink -f "$0")
build=$1 work=$2 send_delete=$3
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"

# No display: the reason on standard error and 2.
env -u DISPLAY -u WAYLAND_DISPLAY "$exe" 2>nodisplay.txt
status=$?
[ $status -eq 2 ] || fail "without a display the status is $status"
grep -q "^Create Window Failed: no display" nodisplay.txt || fail "no reason given: $(cat nodisplay.txt)"

# A batch run loads no Qt library.
printf 'HALT\n' >batch.zpf
LD_DEBUG=files "$exe" -RUN batch.zpf 2>loaded.txt || fail "the batch run failed"
grep -q "zoltv9_pro" loaded.txt || fail "the loader's log is empty"
if grep -Eq "libQt6|libzolt_qt" loaded.txt; then fail "a batch run mapped Qt"; fi

has_frame() { [ -n "$(frame_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Starts the workbench and waits for its frame; sets pid and window.
start() {
  "$exe" >"$1.log" 2>&1 &
  pid=$!
  poll has_frame || fail "no frame appeared: $(cat "$1.log")"
  window=$(frame_id)
}

# Waits for the workbench to end; fails when it does not within 60 s.
finish() {
  poll ended || { kill "$pid"; fail "$1: the workbench did not end"; }
  wait "$pid"
  status=$?
  [ $status -eq 0 ] || fail "$1: exit status $status"
}

start keys
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "1280x1024" ] || fail "the frame is $geometry"
shot frame
# The screenshot decodes, in ImageMagick, to the pixels the server shows
# (but for the text caret, which may blink in between).
import -silent -window root direct.png
differing=$(compare -metric AE frame.png direct.png null: 2>&1)
[ "$differing" -lt 100 ] 2>/dev/null || fail "frame.png is not what the screen shows: $differing"
focus "$window"
# The File menu is a window of its own once it is open.
open_menu "$pid" alt+f
shot file_menu
xdotool key x
finish "Alt+F X"

# A close that arrives while the frame is still starting up is refused
# (busy), so it is sent again, as a person would click again.
close_ends_it() {
  for w in $(xdotool search --name '^Korvane Pro \(32-bit\)$'); do "$send_delete" "$w"; done
  within 1 ended
}
start close
"$send_delete" "$window" || fail "cannot send WM_DELETE_WINDOW"
poll close_ends_it || { kill "$pid"; fail "WM_DELETE_WINDOW: the workbench did not end"; }
finish "WM_DELETE_WINDOW"
echo "1 passed, 0 failed"
