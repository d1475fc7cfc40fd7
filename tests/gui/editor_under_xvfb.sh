#!/usr/bin/env bash
# Text windows in the workbench under Xvfb, driven as a person would:
# zoltv9_pro prog.zpf opens the file in an editor that takes typing (in
# Local Edit mode, Ctrl+L, where Enter edits); Ctrl+Z
# undoes the typing as one step; Ctrl+S writes the file with the trailing
# blanks of its lines dropped; Ctrl+N adds an empty editor, whose Ctrl+S
# asks for a name; started with no file, the workbench shows one empty
# editor. Document windows are no X windows of their own: what they hold
# shows in the files written and in the screenshots.
# Usage: editor_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

ended() { ! kill -0 "$pid" 2>/dev/null; }
file_is() { [ "$(cat "$1")" = "$2" ]; }

start() {
  "$exe" "$@" >"start$#.log" 2>&1 &
  pid=$!
  poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat "start$#.log")"
  ready "$(window_named '^Korvane Pro \(32-bit\)$')"
}

printf 'x = 1\nPRINT x\n' >prog.zpf
start prog.zpf
# Local Edit mode: Enter types a line break instead of running the line.
xdotool key ctrl+l
xdotool type --delay 30 'ABC'
xdotool key Return
xdotool type --delay 30 'D'
shot typed
xdotool key ctrl+z
shot undone
xdotool type --delay 30 'Q  '
poll_saved file_is prog.zpf "$(printf 'Q  x = 1\nPRINT x')" || fail "Ctrl+S wrote: $(cat prog.zpf)"
# A blank typed at a line's end is dropped when saved.
xdotool key End
xdotool type --delay 30 '   '
poll_saved file_is prog.zpf "$(printf 'Q  x = 1\nPRINT x')" || fail "trailing blanks saved: $(cat -A prog.zpf)"
xdotool key ctrl+n
xdotool type --delay 30 'new'
shot new
poll_saved has_window '^Save As$' || fail "Ctrl+N gave no untitled editor"
xdotool key Escape
kill "$pid"; wait "$pid" 2>/dev/null

# No file: one empty editor that takes typing.
start
xdotool type --delay 30 'typed'
shot empty
poll_saved has_window '^Save As$' || fail "no untitled editor at start"
xdotool key Escape
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
