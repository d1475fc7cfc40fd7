#!/usr/bin/env bash
# The preferences dialog across a workbench run under Xvfb, as a person
# uses it: File, Preferences..., OK, Yes to "Make Permanent?"; the settings
# file then holds BATCH=out and INDENT=3 (the defaults) and the search
# path's count beside the lines it had, and keeps them after Exit.
# Usage: preferences_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '; kept\n[Other]\nINDENT=9\n[Software\\Quenmark\\ZOLT]\nMRU1=2,%s/a.zpf\nLIBFAME=mine.so\n' "$work" >"$ini"

has_frame() { [ -n "$(frame_id)" ]; }
dialog_id() { xdotool search --name '^ZOLT Preferences$' | head -1; }
has_dialog() { [ -n "$(dialog_id)" ]; }
no_dialog() { [ -z "$(dialog_id)" ]; }
written() { grep -qx "INDENT=3" "$ini"; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat run.log)"
window=$(frame_id)
focus "$window"
open_menu "$pid" alt+f
shot file_menu
xdotool key f
poll has_dialog || { kill "$pid"; fail "Preferences... opened no dialog"; }
dialog=$(dialog_id)
shot preferences
# The Directories and Graphics tabs, for the screenshots of their pages.
xdotool mousemove --window "$dialog" 106 28 click 1
shot directories
xdotool mousemove --window "$dialog" 179 28 click 1
shot graphics
focus "$dialog"
# OK asks whether to make the settings permanent; the question takes the keys.
press_until Return focus_elsewhere "$dialog" || { kill "$pid"; fail "OK asked nothing"; }
shot make_permanent
# Yes; the question's default is No.
press_until alt+y written
poll written || { kill "$pid"; fail "Yes wrote no settings: $(cat "$ini")"; }
poll no_dialog || { kill "$pid"; fail "the dialog did not close"; }
check() {
  grep -qx "BATCH=out" "$ini" || fail "$1: BATCH=out not written: $(cat "$ini")"
  grep -qx "INDENT=3" "$ini" || fail "$1: INDENT=3 not written: $(cat "$ini")"
  grep -qx "n_SEARCH=0" "$ini" || fail "$1: the search path's count not written: $(cat "$ini")"
  grep -qx "MRU1=2,$work/a.zpf" "$ini" || fail "$1: the recent file was lost: $(cat "$ini")"
  grep -qx "LIBFAME=mine.so" "$ini" || fail "$1: a line the dialog does not set was lost: $(cat "$ini")"
  head -4 "$ini" | cmp -s - <(printf '; kept\n[Other]\nINDENT=9\n[Software\\Quenmark\\ZOLT]\n') ||
    fail "$1: lines of other sections changed: $(cat "$ini")"
}
check "after Yes"
focus "$window"
open_menu "$pid" alt+f
xdotool key x
poll ended || { kill "$pid"; fail "Exit did not end the workbench"; }
wait "$pid" || fail "exit status $?: $(cat run.log)"
check "after Exit"
echo "1 passed, 0 failed"
