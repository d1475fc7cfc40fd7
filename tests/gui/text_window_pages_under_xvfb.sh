#!/usr/bin/env bash
# File > Print of a text window of 300 lines in the workbench, on a
# 1024 x 768 desktop with a window manager (openbox), driven as a person
# would: Ctrl+P, the output file typed, then once every page (all.pdf)
# and once "Pages from" 3 to 3 (three.pdf). The second PDF holds one
# page: page 3 of the first, line for line, numbered "Page 3" in its
# footer, which lies inside the half-inch margins. Screenshots are left in
# WORK_DIR.
# Usage: text_window_pages_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager
command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null || fail "pdfinfo and pdftotext are needed"

# Clicks the dialog $1 at $2, $3 pixels from its top left corner.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Replaces the text of the field of dialog $1 at $2, $3 by $4.
retype() {
  click_at "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type --delay 20 "$4"
}
page_count() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
printed() { [ -n "$(page_count "$1")" ]; }

# Opens the Print dialog and shows its options (Alt+O): sets dialog.
open_print() {
  focus "$frame"
  xdotool key ctrl+p
  poll has_window '^Print$' || fail "Ctrl+P opened no Print dialog"
  dialog=$(window_named '^Print$')
  focus "$dialog"
  screen_settled
  xdotool key alt+o
  screen_settled
}

for i in $(seq 1 300); do echo "* line $i of the text"; done >long.zpf
open_program long.zpf

# Every page. The options' places (the dialog at its size with them shown):
# the output file at 237,118, "Pages from" at 38,244 with its two fields
# at 150,244 and 233,244.
open_print
retype "$dialog" 237 118 "$work/all.pdf"
shot all
xdotool key Return
await_no_window '^Print$'
poll printed all.pdf || fail "nothing printed into all.pdf"
pages=$(page_count all.pdf)
[ "$pages" -ge 4 ] || fail "300 lines made $pages pages"

# Page 3 alone.
open_print
retype "$dialog" 237 118 "$work/three.pdf"
click_at "$dialog" 38 244
retype "$dialog" 150 244 3
retype "$dialog" 233 244 3
shot pages
xdotool key Return
await_no_window '^Print$'
poll printed three.pdf || fail "nothing printed into three.pdf"
kill "$pid"; wait "$pid" 2>/dev/null

[ "$(page_count three.pdf)" = 1 ] || fail "pages 3 to 3 printed $(page_count three.pdf) pages"
body() { pdftotext -layout "$@" - | grep -v 'Printed by ZOLT' | sed 's/^ *//; s/ *$//' | grep -v '^$'; }
body -f 3 -l 3 all.pdf >all3.txt
body three.pdf >three.txt
[ -s three.txt ] || fail "page 3 has no text"
cmp -s all3.txt three.txt || fail "the page printed is not page 3: $(diff all3.txt three.txt | head)"
grep -qx '\* line 1 of the text' three.txt && fail "page 3 starts the text"
pdftotext three.pdf - | grep -q '^Page 3 Printed by ZOLT\.' || fail "the footer does not say Page 3: $(pdftotext three.pdf -)"
# The footer's words lie within the page's half-inch margins (36 pt).
read -r width height < <(pdfinfo three.pdf | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p')
pdftotext -bbox three.pdf - | grep -m1 '>Page</word>' >footer.txt
coordinate() { sed -n "s/.* $1=\"\([0-9.]*\)\".*/\1/p" footer.txt; }
awk -v x="$(coordinate xMin)" -v y="$(coordinate yMax)" -v h="$height" 'BEGIN { exit !(x >= 35 && y <= h - 35 && y > h - 72) }' ||
  fail "the footer lies outside the margins of a $width x $height page: $(cat footer.txt)"
echo "1 passed, 0 failed"
