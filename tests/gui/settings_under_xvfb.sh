#!/usr/bin/env bash
# The settings file across a workbench run under Xvfb, as a person uses it:
# File, Directory..., a folder typed into the chooser, Return, Exit; the
# file then names that folder first among the recent folders (MRUDIR1),
# holds the settings written at every exit, and keeps the lines it had. A
# batch run leaves the file as it was, byte for byte.
# Usage: settings_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark" "chosen folder"
printf '; kept\n[Other]\nMRUDIR1=0,/not/ours\n[Software\\Quenmark\\ZOLT]\nBATCH = out\nMRU1=2,%s/a.zpf\n' "$work" >"$ini"

has_frame() { [ -n "$(frame_id)" ]; }
chooser_id() { xdotool search --name '^Directory$' | head -1; }
has_chooser() { [ -n "$(chooser_id)" ]; }
no_chooser() { [ -z "$(chooser_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat run.log)"
window=$(frame_id)
focus "$window"
open_menu "$pid" alt+f
shot file_menu
xdotool key d
poll has_chooser || { kill "$pid"; fail "Directory... opened no chooser"; }
chooser=$(chooser_id)
xdotool mousemove --window "$chooser" 200 200
focus "$chooser"
xdotool type --delay 30 "$work/chosen folder"
shot chooser
press_until Return no_chooser
poll no_chooser || { kill "$pid"; fail "the chooser did not close"; }
focus "$window"
open_menu "$pid" alt+f
shot recent_menu
xdotool key x
poll ended || { kill "$pid"; fail "Exit did not end the workbench"; }
wait "$pid" || fail "exit status $?: $(cat run.log)"

grep -qx "MRUDIR1=0,$work/chosen folder" "$ini" || fail "MRUDIR1 does not name the folder: $(cat "$ini")"
grep -qx "DATAFORMAT=2" "$ini" || fail "DATAFORMAT=2 not written: $(cat "$ini")"
grep -qx "MRU1=2,$work/a.zpf" "$ini" || fail "the recent file was lost: $(cat "$ini")"
head -4 "$ini" | cmp -s - <(printf '; kept\n[Other]\nMRUDIR1=0,/not/ours\n[Software\\Quenmark\\ZOLT]\n') ||
  fail "lines the exit does not set changed: $(cat "$ini")"
grep -qx "BATCH = out" "$ini" || fail "BATCH changed: $(cat "$ini")"

cp "$ini" before.ini
printf 'HALT\n' >batch.zpf
"$exe" -RUN batch.zpf || fail "the batch run failed"
cmp -s before.ini "$ini" || fail "a batch run changed the settings file"
echo "1 passed, 0 failed"
