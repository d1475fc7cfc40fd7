#!/usr/bin/env bash
# The data manager zoltdatav9 under Xvfb, driven as a person would: a file
# written by a batch run of zoltv9_pro opens from the command line; Edit
# Select All, Edit Copy, File New, Edit Paste and File Save (the Save As dialog, a name typed) make a
# second file with the same series, sound by the Python reader of the
# record layout; the first file stays byte for byte; File, Exit ends it
# with 0 and ZOLTDATA.ini lists the saved file first, ZOLT.ini untouched.
# Usage: datamanager_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltdatav9
check=$(dirname "$script")/../support/zol_check.py
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"

printf 'CALENDAR(M) 2000:1\nALLOCATE 2001:12\nSET a = T\nSET b = SQRT(T)\nOPEN COPY first.zol\nCOPY(FORMAT=ZOL) / a b\nCLOSE COPY\n' >make.zpf
"$build/zoltv9_pro" -RUN make.zpf || fail "the batch run failed: $(cat make.out)"
cp first.zol first.copy

frame_id() { xdotool search --name '^ZOLTData 9.20' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
save_id() { xdotool search --name '^Save As$' | head -1; }
has_save() { [ -n "$(save_id)" ]; }
no_save() { [ -z "$(save_id)" ]; }
saved() { [ -s second.zol ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" "$work/first.zol" >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat run.log)"
window=$(frame_id)
focus "$window"
shot opened
# Through the menus, by their access keys.
menu() {
  focus "$window"
  open_menu "$pid" "alt+$1"
  xdotool key "$2"
  screen_settled
}
menu e a
menu e c
menu f n
menu e p
shot pasted
focus "$window"
open_menu "$pid" alt+f
xdotool key s
poll has_save || { kill "$pid"; fail "Save opened no Save As dialog"; }
dialog=$(save_id)
xdotool mousemove --window "$dialog" 200 200
focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 30 "$work/second.zol"
press_until Return no_save
poll saved || { kill "$pid"; fail "second.zol was not written"; }
shot saved
focus "$window"
open_menu "$pid" alt+f
shot file_menu
xdotool key x
poll ended || { kill "$pid"; fail "Exit did not end the data manager"; }
wait "$pid" || fail "exit status $?: $(cat run.log)"

/usr/bin/python3 "$check" first.zol >first.txt || fail "first.zol is not sound: $(cat first.txt)"
/usr/bin/python3 "$check" second.zol >second.txt || fail "second.zol is not sound: $(cat second.txt)"
diff <(grep '^series' first.txt) <(grep '^series' second.txt) >/dev/null ||
  fail "the series differ: $(cat first.txt second.txt)"
[ "$(grep -c '^series' second.txt)" -eq 2 ] || fail "second.zol holds $(grep -c '^series' second.txt) series"
cmp -s first.zol first.copy || fail "first.zol changed"
ini=$XDG_CONFIG_HOME/Quenmark/ZOLTDATA.ini
grep -qx "MRU1=101,$work/second.zol" "$ini" || fail "ZOLTDATA.ini does not list the saved file: $(cat "$ini")"
grep -qx '\[Software\\Quenmark\\ZOLTDATA\]' "$ini" || fail "no ZOLTDATA section: $(cat "$ini")"
[ ! -e "$XDG_CONFIG_HOME/Quenmark/ZOLT.ini" ] || fail "ZOLT.ini was written"
echo "1 passed, 0 failed"
