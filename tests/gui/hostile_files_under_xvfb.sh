#!/usr/bin/env bash
# Hostile files, graph export and the Window menu of the workbench on a
# desktop (Xvfb with openbox), as a person meets them:
# - a FIFO named on the command line, and one typed into File > Open, are
#   refused at once with an alert; the program stays alive and answers;
# - a text whose NUL byte comes before a longer line opens in an editor
#   (nul_text.png); typed into and saved, the file keeps the NUL and the
#   1000 letters after it;
# - "Open Series Window at Start" (SERIES=1) opens the series window, and
#   the Window menu lists the open windows (window_menu.png); choosing the
#   graph window by its number activates it;
# - Save Graph As, started on the remembered PNG type, saves "graph2" as
#   graph2.png and "graph1.png" as a PNG without a warning; "graph3.zgf"
#   typed there is warned of once (zgf_name_alert.png), then picks the ZGF
#   type (the files are read by python3-pil and by their first bytes);
# - Help > Contents without a browser shows an alert (help_alert.png).
# Usage: hostile_files_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark" files bin
# No browser: an opener that fails at once, as xdg-open does on a desktop
# without one (the real one may take seconds to give up on a loaded machine).
printf '#!/bin/sh\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' >bin/xdg-open
chmod +x bin/xdg-open
export PATH="$work/bin:$PATH"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=0\nNEWOUTPUT=0\nSERIES=1\nPATH=%s/files\nGRAPHFORMAT=211\n' "$work" >"$ini"
printf 'y\0y\n%s\n' "$(printf 'a%.0s' $(seq 1 1000))" >files/nul.txt
cp files/nul.txt nul.orig
mkfifo files/x.zpf
cat >files/two.zpf <<'PROGRAM'
CALENDAR 1990 1 4
ALLOCATE 40
SET y = sin(t/3)+t/20
GSAVE(FORMAT=ZGF) "two*.zgf"
GRAPH(HEADER="One Series") 1
# y
PROGRAM
"$exe" -RUN files/two.zpf >batch.log 2>&1 || fail "the batch run failed: $(cat batch.log files/two.out)"
[ -s files/two1.zgf ] || fail "no graph file was kept: $(cat files/two.out)"

start_window_manager

alive() { kill -0 "$pid" 2>/dev/null; }
# An alert box is up: it is kept as a screenshot and closed by Return.
answer_alert() {
  poll has_window '^Alert$' || fail "$1: no alert came"
  import -window root "$2" 2>/dev/null
  xdotool windowfocus "$(window_named '^Alert$')" 2>/dev/null
  xdotool key Return
  poll no_window '^Alert$' || fail "$1: the alert stayed"
}
# A File menu item by its access key, with the dialog it opens up and
# focused.
file_dialog() {
  focus "$frame"
  open_menu "$pid" alt+f
  xdotool key "$1"
  poll has_window "^$2\$" || fail "File > $1 showed no \"$2\""
  dialog=$(window_named "^$2\$")
  focus "$dialog"
}
# Types a name into the focused file dialog and presses Return.
type_name() {
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return
}

# Started with a FIFO and a graph file: the FIFO is refused at once.
"$exe" files/x.zpf files/two1.zgf >run.log 2>&1 &
pid=$!
answer_alert "a FIFO on the command line" fifo_alert.png
poll has_window '^Korvane Pro \(32-bit\)' || fail "no frame: $(cat run.log)"
frame=$(window_named '^Korvane Pro \(32-bit\)')
alive || fail "the program ended after the FIFO: $(cat run.log)"

# The NUL file through File > Open.
file_dialog o "File to Open"
type_name "$work/files/nul.txt"
poll no_window '^File to Open$' || fail "the NUL file was not taken"
screen_settled
alive || fail "the program ended on a NUL byte: $(cat run.log)"
shot nul_text
focus "$frame"
xdotool key ctrl+End
xdotool type --delay 30 "Z"
press_save
saved() { /usr/bin/python3 -c "
import sys
a = open('nul.orig', 'rb').read(); b = open('files/nul.txt', 'rb').read()
sys.exit(0 if b.startswith(a) and b[len(a):].strip() == b'Z' else 1)"; }
poll saved || fail "the saved text lost the NUL or the line after it: $(od -c files/nul.txt | head -5)"

# A FIFO typed into File > Open: refused, and the program still answers.
file_dialog o "File to Open"
type_name "$work/files/x.zpf"
answer_alert "a FIFO opened from the dialog" fifo_open_alert.png
alive || fail "the program ended after the FIFO"

# The Window menu lists the windows; the graph window was opened first.
focus "$frame"
open_menu "$pid" alt+w
shot window_menu
xdotool key 1

# Save Graph As in the graph window the Window menu activated.
for name in graph2 graph1.png graph3.zgf; do
  file_dialog a "Save Graph As"
  type_name "$name"
  if [ "$name" = graph3.zgf ]; then
    # Another listed type's name is warned of once; OK again saves it in
    # that type.
    answer_alert "a ZGF name under the PNG type" zgf_name_alert.png
    focus "$dialog"
    xdotool key Return
  fi
  poll no_window '^Save Graph As$' || { import -window root "refused_$name.png" 2>/dev/null; fail "Save Graph As kept \"$name\" (refused_$name.png)"; }
done
is_png() { /usr/bin/python3 -c "from PIL import Image; import sys; sys.exit(0 if Image.open('$1').format == 'PNG' else 1)"; }
poll is_png files/graph2.png || fail "graph2 was not saved as graph2.png in PNG: $(ls files)"
poll is_png files/graph1.png || fail "graph1.png is no PNG: $(ls files)"
is_zgf() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' \n')" = 56561212 ]; }
poll is_zgf files/graph3.zgf || fail "graph3.zgf is no ZGF: $(ls files)"
ls files | grep -q '\[' && fail "a file was named with a pattern: $(ls files)"

# Help without a browser says so.
focus "$frame"
open_menu "$pid" alt+h
xdotool key c
answer_alert "Help > Contents" help_alert.png

alive || fail "the program ended"
kill "$pid"
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
echo "PASS: FIFOs refused, the NUL text kept, the Window menu and Save Graph As (see the screenshots)"
