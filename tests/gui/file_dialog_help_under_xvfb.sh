#!/usr/bin/env bash
# F1 in the file dialogs under Xvfb with a window manager (openbox), as a
# person presses it, a stand-in xdg-open on PATH recording the address
# asked for: in the workbench's File to Open (Ctrl+O over a program
# window) the program window's page, help/textwindows.html; in the data
# wizard's Select Data File (Data/Graphics, Data (Other Formats)) the
# wizard's page, help/dialogdataotherwizard.html; in the data-file
# manager's File for Labeled ASCII (Import, From Labelled ASCII over a new
# data window) the page of that window, help/serieslistwindows.html. Each
# dialog stays until Escape closes it. Screenshots are left in WORK_DIR.
# Usage: file_dialog_help_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
start_window_manager

mkdir -p bin
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/urls.txt"\n' "$work" >bin/xdg-open
chmod +x bin/xdg-open
: >urls.txt
export PATH=$work/bin:$PATH
asked() { [ "$(wc -l <urls.txt 2>/dev/null || echo 0)" -ge "$1" ]; }
last_url() { tail -1 urls.txt 2>/dev/null; }

# In the file dialog titled $1, opened by the keys $2 (menu keys after
# open_menu when $3 is given) over the window $4: F1 asks for page $5
# (a pattern), and Escape then closes the dialog. Kept as $6.png.
f1_in_file_dialog() {
  local title=$1 keys=$2 menu=$3 over=$4 page=$5 name=$6 before
  before=$(wc -l <urls.txt)
  for _ in 1 2 3; do
    focus "$over"
    if [ -n "$menu" ]; then
      open_menu "$pid" "$menu"
    fi
    xdotool key $keys
    within 5 has_window "$title" && break
    xdotool key Escape Escape
  done
  has_window "$title" || { shot "no_$name"; kill "$pid"; fail "no dialog titled $title"; }
  local dialog
  dialog=$(window_named "$title")
  focus "$dialog"
  screen_settled
  xdotool key F1
  poll asked $((before + 1)) || { shot "$name"; kill "$pid"; fail "F1 in $title asked the browser for nothing"; }
  last_url | grep -q "$page" || { kill "$pid"; fail "F1 in $title asked for $(last_url), not $page"; }
  has_window "$title" || { kill "$pid"; fail "F1 closed $title"; }
  shot "$name"
  focus "$dialog"
  xdotool key Escape
  await_no_window "$title"
}

# The workbench, over its program window.
: >prog.zpf
open_program prog.zpf
f1_in_file_dialog '^File to Open$' ctrl+o "" "$frame" '/help/textwindows\.html$' file_to_open
f1_in_file_dialog '^Select Data File$' d alt+d "$frame" '/help/dialogdataotherwizard\.html$' select_data_file
# Cancelling the file ends the wizard: nothing more opens.
screen_settled
has_window '^Spreadsheet Import/Conversion$' && { kill "$pid"; fail "the wizard went on without a file"; }
kill "$pid"; wait "$pid" 2>/dev/null

# The data-file manager, over a new data window.
exe=$build/zoltdatav9
frame_id() { xdotool search --name '^ZOLTData 9.20' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
"$exe" >datamanager.log 2>&1 &
pid=$!
poll has_frame || fail "no data-file manager frame: $(cat datamanager.log)"
window=$(frame_id)
ready "$window"
focus "$window"
xdotool key ctrl+n
screen_settled
f1_in_file_dialog '^File for Labeled ASCII$' a alt+i "$window" '/help/serieslistwindows\.html$' labeled_ascii
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
