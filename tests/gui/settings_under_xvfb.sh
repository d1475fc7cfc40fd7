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
if [ -z "${DISPLAY:-}" ]; then
  rm -rf "$work" && mkdir -p "$work" || exit 1
  exec "$(dirname "$script")/with_xvfb.sh" 1280x1024 bash "$script" "$@"
fi
cd "$work" || exit 1
. "$(dirname "$script")/xvfb_session.sh"
ini=$XDG_CONFIG_HOME/Quenmark/ZOLT.ini
mkdir -p "$XDG_CONFIG_HOME/Quenmark" "chosen folder"
printf '; kept\n[Other]\nMRUDIR1=0,/not/ours\n[Software\\Quenmark\\ZOLT]\nBATCH = out\nMRU1=2,%s/a.zpf\n' "$work" >"$ini"

frame_id() { xdotool search --name '^Korvane Pro \(32-bit\)$' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
chooser_id() { xdotool search --name '^Directory$' | head -1; }
has_chooser() { [ -n "$(chooser_id)" ]; }
no_chooser() { [ -z "$(chooser_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat run.log)"
window=$(frame_id)
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+f
sleep 0.5
import -window root file_menu.png 2>/dev/null
xdotool key d
poll has_chooser || { kill "$pid"; fail "Directory... opened no chooser"; }
chooser=$(chooser_id)
xdotool mousemove --window "$chooser" 200 200
xdotool windowfocus "$chooser" 2>/dev/null
xdotool type --delay 30 "$work/chosen folder"
sleep 0.3
import -window root chooser.png 2>/dev/null
for _ in 1 2 3 4 5; do
  no_chooser && break
  xdotool key Return
  for _ in $(seq 1 10); do no_chooser && break; sleep 0.1; done
done
poll no_chooser || { kill "$pid"; fail "the chooser did not close"; }
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+f
sleep 0.5
import -window root recent_menu.png 2>/dev/null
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
