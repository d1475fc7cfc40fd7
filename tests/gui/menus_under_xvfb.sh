#!/usr/bin/env bash
# The workbench's menus under Xvfb, as a person uses them: started with no
# window (NEWWIND and NEWOUTPUT off), the Edit and Data/Graphics menus show
# grey and the File menu's New and Open stay enabled (screenshots);
# File > Open... shows "File to Open", the program file typed there opens
# in an editor (screenshot), whose Edit menu is enabled (screenshot); after
# Exit the recent files hold it with type 2.
# Usage: menus_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark" files
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=0\nNEWOUTPUT=0\nSERIES=0\nPATH=%s/files\n' "$work" >"$ini"
printf 'DISPLAY "opened by the menu"\n' >files/model.zpf

ended() { ! kill -0 "$pid" 2>/dev/null; }
remembered() { grep -qx "MRU1=2,$work/files/model.zpf" "$ini"; }
# Opens a menu by its access key and keeps a screenshot of it.
show_menu() {
  focus "$frame"
  open_menu "$pid" "alt+$1"
  shot "${2%.png}"
  close_menu "$pid"
}

"$exe" >run.log 2>&1 &
pid=$!
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
frame=$(window_named '^Korvane Pro \(32-bit\)$')
ready "$frame"
show_menu e edit_no_window.png
show_menu d data_no_window.png
show_menu f file_no_window.png

focus "$frame"
open_menu "$pid" alt+f
xdotool key o
poll has_window '^File to Open$' || { kill "$pid"; fail "File > Open... showed no \"File to Open\""; }
dialog=$(window_named '^File to Open$')
xdotool mousemove --window "$dialog" 200 200
focus "$dialog"
xdotool type --delay 30 "$work/files/model.zpf"
shot file_to_open
press_until Return no_window '^File to Open$'
poll no_window '^File to Open$' || { kill "$pid"; fail "the dialog did not close"; }
shot opened
show_menu e edit_with_window.png

focus "$frame"
open_menu "$pid" alt+f
xdotool key x
poll ended || { kill "$pid"; fail "Exit did not end the workbench"; }
wait "$pid" || fail "exit status $?: $(cat run.log)"
remembered || fail "the opened program is not the first recent file: $(cat "$ini")"
echo "1 passed, 0 failed"
