#!/usr/bin/env bash
# Large and one-line texts in the workbench on a desktop (Xvfb with
# openbox), as a person meets them:
# - a text of 200 MB on one line, named on the command line and typed into
#   File > Open, is refused with an alert (large_alert.png) that comes
#   within 5 s (10 s from the program's start on the command line); once
#   it is answered the Help menu drops down within 5 s
#   (help_after_large.png), and the program never holds more than a small
#   part of the file;
# - a text of 20 MB on one line (under the size a window takes, its line
#   far over what one shows) is refused the same way after one pass over
#   it;
# - a text of 8 MB in 400,000 lines opens in an editor (many_lines.png),
#   the Help menu answers within 5 s, and Ctrl+S writes the file back
#   byte for byte: the editor held the file's text unaltered.
# The generated files live in TMPDIR and are removed at the end.
# Usage: large_text_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
texts=$(mktemp -d "${TMPDIR:-/tmp}/zolt-large-text.XXXXXX") || fail "no folder in TMPDIR"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$texts"' EXIT
/usr/bin/python3 - "$texts" <<'PYTHON' || fail "the texts were not generated"
import random, sys
folder = sys.argv[1]
random.seed(90)
digits = bytes(random.choice(b"0123456789,.") for _ in range(1 << 20))
# 200 MB and 20 MB on one line, no line end.
with open(folder + "/one_line_200mb.txt", "wb") as f:
    for _ in range(200):
        f.write(digits)
with open(folder + "/one_line_20mb.txt", "wb") as f:
    for _ in range(20):
        f.write(digits)
with open(folder + "/many_lines_8mb.txt", "wb") as f:
    f.write(b"".join(b"%d,%.6f,%s\n" % (i, random.random(), digits[i % 1000:i % 1000 + 2]) for i in range(400000)))
PYTHON
big=$texts/one_line_200mb.txt wide=$texts/one_line_20mb.txt many=$texts/many_lines_8mb.txt
cp "$many" many.orig
start_window_manager
mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" >"$XDG_CONFIG_HOME/Quenmark/ZOLT.ini"

alive() { kill -0 "$pid" 2>/dev/null; }
# The most the process has held, in kB.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }
# An alert that came within $3 s (5 by default) is kept as a screenshot
# and answered.
answer_alert_within() {
  within "${3:-5}" has_window '^Alert$' || fail "$1: no alert within ${3:-5} s"
  shot "$2"
  xdotool windowfocus "$(window_named '^Alert$')" 2>/dev/null
  xdotool key Return
  poll no_window '^Alert$' || fail "$1: the alert stayed"
}
# The Help menu drops down within 5 s of the keys (one more visible
# window of the process), is kept as a screenshot and closed.
help_answers_within_5s() {
  focus "$frame"
  local before
  before=$(visible_windows "$pid")
  xdotool key alt+h
  within 5 more_windows "$pid" "$before" || fail "$1: the Help menu did not drop down within 5 s"
  shot "$2"
  xdotool key Escape
  poll shows_windows "$pid" "$before" || fail "$1: Escape did not close the Help menu"
}
open_with_dialog() {
  focus "$frame"
  open_menu "$pid" alt+f
  xdotool key o
  poll has_window '^File to Open$' || fail "File > Open showed no \"File to Open\""
  focus "$(window_named '^File to Open$')"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  poll no_window '^File to Open$' || fail "the dialog kept $1"
}

# From the command line: the alert, then the frame answers.
"$exe" "$big" >run.log 2>&1 &
pid=$!
# The program's own start (the Qt module, the frame) is in these 10 s.
answer_alert_within "the 200 MB line on the command line" large_alert 10
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
frame=$(frame_id)
help_answers_within_5s "after the 200 MB line on the command line" help_after_large

# Through File > Open, the 200 MB and the 20 MB lines.
open_with_dialog "$big"
answer_alert_within "the 200 MB line from File > Open" large_open_alert
help_answers_within_5s "after the 200 MB line from File > Open" help_after_large_open
open_with_dialog "$wide"
answer_alert_within "the 20 MB line from File > Open" wide_alert
help_answers_within_5s "after the 20 MB line" help_after_wide
[ "$(peak_kb)" -lt 409600 ] || fail "the workbench held $(peak_kb) kB for files it refused"

# Many lines open, answer, and save back whole.
open_with_dialog "$many"
help_answers_within_5s "after the 8 MB of lines" many_lines
focus "$frame"
press_save
same() { cmp -s many.orig "$many"; }
written_since() { [ "$many" -nt many.orig ]; }
poll written_since || fail "Ctrl+S did not write the 8 MB text"
poll same || fail "the 8 MB text came back altered: $(cmp many.orig "$many")"
peak=$(peak_kb)
[ "$peak" -lt 409600 ] || fail "the workbench held $peak kB for an 8 MB text"
alive || fail "the program ended"
kill "$pid"
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
echo "PASS: 200 MB and 20 MB lines refused within 5 s, the menus answering; 8 MB of lines opened and saved whole (peak $peak kB; see the screenshots)"
