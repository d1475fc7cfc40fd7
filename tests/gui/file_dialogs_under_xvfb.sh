#!/usr/bin/env bash
# The workbench's file dialogs on a 1024 x 768 desktop with a window
# manager (openbox), used as a person uses them:
# - File > Open with notes.xyz typed under the default type: the alert on
#   the strange extension; then the type is changed (Tab, Down: Source
#   Files) and Open is still usable: a click on it takes the file, which
#   opens as text (its line read back through the clipboard);
# - in View > Series Window, File > Import... and File > Export... show
#   "Import Data" and "Export To", where F1 opens their help pages: a
#   stand-in browser on PATH shows each page in a window titled as the
#   page is, and the dialog stays open for Escape.
# - in the data-file manager, Import, From Labelled ASCII... finds a .csv
#   under Comma Separated, picked from the list by its first letters.
# Screenshots to look at: alert.png, type_changed.png (Open not grey),
# opened.png, import_help.png, export_help.png, labelled_ascii.png (the
# .csv grey under PRN), csv_found.png (chosen under Comma Separated).
# Usage: file_dialogs_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager

# The stand-in browser: a window titled with the page's <title>.
mkdir -p bin
cat >bin/xdg-open <<'BROWSER'
#!/bin/sh
page=${1#file://}
title=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "${page%%#*}" | head -1)
printf '%s\n' "$1" >>"$(dirname "$0")/../urls.txt"
xmessage -title "$title" "$1" >/dev/null 2>&1 &
BROWSER
chmod +x bin/xdg-open
export PATH=$work/bin:$PATH

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_has() { clipboard | grep -qF -- "$1"; }
# The dialog titled $1, once it shows, with the keyboard: sets dialog.
await_dialog() {
  poll has_window "^$1\$" || { shot "no_dialog"; fail "no dialog titled $1"; }
  dialog=$(window_named "^$1\$")
  focus "$dialog"
}

printf 'DISPLAY "strange"\n' >notes.xyz
printf 'ALLOCATE 6\nSET A = T\nDISPLAY "ready"\n' >prog.zpf
open_program prog.zpf
run_window prog.zpf save_then holds prog.zpf '^ready$' || fail "the program did not run: $(cat prog.zpf)"

open_menu "$pid" alt+f
xdotool key o
await_dialog 'File to Open'
xdotool key ctrl+a
xdotool type --delay 20 notes.xyz
xdotool key Return
poll has_window '^Alert$' || { shot no_alert; fail "notes.xyz under the program files' type gave no alert"; }
shot alert
focus "$(window_named '^Alert$')"
xdotool key Return
await_no_window '^Alert$'
focus "$dialog"
# Tab goes from the name to the type; Down chooses the next type.
xdotool key Tab Down
screen_settled
shot type_changed
# The Open button, 52 pixels in from the dialog's right and 57 up from
# its bottom (type_changed.png), is clicked: a grey one takes no click.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH - 52)) $((HEIGHT - 57)) click 1
poll no_window '^File to Open$' || { shot kept; fail "Open was grey, or did not take notes.xyz, after the type was changed"; }
has_window '^Alert$' && { shot second_alert; fail "the second OK was warned again"; }
screen_settled
shot opened
printf 'none' | xclip -i -selection clipboard
focus "$frame"
xdotool key ctrl+a ctrl+c
poll clipboard_has 'DISPLAY "strange"' || fail "the window opened holds '$(clipboard)', not notes.xyz's line"

# F1 in the series window's file dialogs.
help_for() {
  local dialog_title=$1 page_title=$2 name=$3
  focus "$dialog"
  xdotool key F1
  poll has_window "^$page_title\$" || { shot "no_${name}_help"; fail "F1 in $dialog_title opened no page titled $page_title: $(cat urls.txt 2>/dev/null)"; }
  screen_settled
  shot "${name}_help"
  has_window "^$dialog_title\$" || fail "F1 closed $dialog_title"
  xdotool windowclose "$(window_named "^$page_title\$")" 2>/dev/null
  focus "$dialog"
  xdotool key Escape
  await_no_window "^$dialog_title\$"
}
open_menu "$pid" alt+v
xdotool key s
screen_settled
xdotool key ctrl+a
screen_settled
shot series_window
open_menu "$pid" alt+f
# New, Open, Recent Files, Close, then Import... where Merge... stands.
xdotool key Down Down Down Down Return
await_dialog 'Import Data'
help_for 'Import Data' 'Import into a data window - ZOLT help' import
open_menu "$pid" alt+f
xdotool key e
await_dialog 'Export To'
help_for 'Export To' 'Export data - ZOLT help' export
kill "$pid"; wait "$pid" 2>/dev/null

# The data-file manager's Import, From Labelled ASCII...: under the first
# type, PRN, quarters.csv is grey; the next type, Comma Separated, finds
# it: typed after a Shift+Tab into the list, its first letters choose it,
# and Open reads it into the import dialog.
printf 'DATE,GDP\n1990:1,1\n1990:2,2\n1990:3,3\n' >quarters.csv
"$build/zoltdatav9" >datamanager.log 2>&1 &
pid=$!
manager() { xdotool search --name '^ZOLTData 9.20' | head -1; }
has_manager() { [ -n "$(manager)" ]; }
poll has_manager || fail "the data-file manager showed no frame: $(cat datamanager.log)"
manager=$(manager)
ready "$manager"
xdotool key ctrl+n
screen_settled
open_menu "$pid" alt+i
xdotool key a
await_dialog 'File for Labeled ASCII'
shot labelled_ascii
xdotool key Tab Down
screen_settled
xdotool key shift+Tab shift+Tab
xdotool type --delay 50 quar
screen_settled
shot csv_found
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH - 52)) $((HEIGHT - 57)) click 1
poll has_window '^Spreadsheet Import/Conversion$' || { shot not_found; fail "quarters.csv was not found under the delimited types"; }
focus "$(window_named '^Spreadsheet Import/Conversion$')"
shot import_dialog
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
