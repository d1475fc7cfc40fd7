#!/usr/bin/env bash
# Copy of a large selection reaches the desktop's clipboard, on a 1024 x
# 768 desktop with a window manager (openbox), driven as a person would:
# in the matrix window of a 100000 x 10 array (MEDIT), Ctrl+A then Ctrl+C
# asks nothing; xclip, pasting as another program does, finds the text,
# the DIF, the comma-separated and the XML Spreadsheet and RTF formats
# offered, and neither worksheet format (a Lotus sheet holds 65536 rows,
# a BIFF one 65535); the text and the comma-separated copy hold every
# value, checked by Python against i + j/8. The screenshot copied.png is
# left in WORK_DIR.
# Usage: large_copy_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
pid=
start_window_manager
frame_has_keys() { has_focus "$frame"; }

open_workbench

echo 'held before the copy' | xclip -selection clipboard
run_line 'DECLARE RECTANGULAR big(100000,10)'
run_line 'EWISE big(i,j) = i + 0.125*j'
run_line 'MEDIT big'
screen_settled
xdotool key ctrl+a
screen_settled
xdotool key ctrl+c
screen_settled
shot copied
frame_has_keys || fail "Ctrl+C opened a box"

# The formats offered, as another program asks for them.
offered() { xclip -o -selection clipboard -t TARGETS 2>/dev/null; }
offers_csv() { offered | grep -qx 'application/x-zolt-csv'; }
poll offers_csv || fail "the copy offers no comma-separated format: $(offered)"
targets=$(offered)
for format in UTF8_STRING application/x-zolt-dif application/x-zolt-xml-spreadsheet \
  application/x-zolt-rich-text-format; do
  grep -qx "$format" <<<"$targets" || fail "$format is not offered: $targets"
done
for format in application/x-zolt-biff3 application/x-zolt-wk1; do
  grep -qx "$format" <<<"$targets" && fail "$format is offered for 100001 rows: $targets"
done

xclip -o -selection clipboard -t UTF8_STRING >pasted.txt 2>xclip.err || fail "xclip: $(cat xclip.err)"
xclip -o -selection clipboard -t application/x-zolt-csv >pasted.csv 2>xclip.err || fail "xclip: $(cat xclip.err)"
/usr/bin/python3 - pasted.txt pasted.csv <<'CHECK' || fail "the pasted table is not the array"
import csv, sys
for path, delimiter in ((sys.argv[1], "\t"), (sys.argv[2], ",")):
    rows = [r for r in csv.reader(open(path, newline=""), delimiter=delimiter) if r]
    body = rows[1:]
    if len(body) != 100000:
        sys.exit(f"{path}: {len(body)} rows of values")
    for i, row in enumerate(body, start=1):
        values = [float(v) for v in row if v.strip()]
        if values != [i + 0.125 * j for j in range(1, 11)]:
            sys.exit(f"{path}: row {i} is {row}")
CHECK
echo "1 passed, 0 failed"
