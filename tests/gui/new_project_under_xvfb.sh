#!/usr/bin/env bash
# File > New > Project... in the workbench under Xvfb, chosen by its keys
# as a person would over a program window that is input and output: a
# title and authors typed, OK; the chained calendar wizard's date dialog,
# Quarterly from 1990:1, OK. The header and the CALENDAR line land in a
# new window, which is now the input window (saved as project.zpf, they
# read as typed): its lines run on the quarterly calendar, and their
# output lands in the old window beside it.
# Screenshots are left in WORK_DIR.
# Usage: new_project_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
has_line() { grep -qx -- "$1" "$2"; }
saved_with() { press_save; has_line "$1" "$2"; }

printf 'DISPLAY "old window"\n' >old.zpf
"$exe" old.zpf >run.log 2>&1 &
pid=$!
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
frame=$(window_named '^Korvane Pro \(32-bit\)$')
ready "$frame"

# File: the New pop-up comes first; its second item is Project...
opened=0
for _ in 1 2 3; do
  focus "$frame"
  xdotool key alt+f Right Down Return
  within 5 has_window '^New Project$' && { opened=1; break; }
  xdotool key Escape Escape
done
[ "$opened" = 1 ] || { import -window root no_dialog.png; kill "$pid"; fail "Project... opened no dialog"; }
focus "$(window_named '^New Project$')"
# The title field has the focus; Tab goes on to the authors.
xdotool type --delay 30 'Growth and inflation'
xdotool key Tab
xdotool type --delay 30 'A. Writer'
shot project
xdotool key Return
within 5 no_window '^New Project$' || { import -window root refused.png; kill "$pid"; fail "OK was refused"; }

# "No data needed" chains to the calendar wizard's date dialog.
poll has_window '^New Series Date$' || { import -window root no_dates.png; kill "$pid"; fail "no date dialog"; }
dates=$(window_named '^New Series Date$')
focus "$dates"
# Clicks by the template's layout (256 x 196 dialog units): Quarterly,
# Linear, then the year and the period typed.
eval "$(xdotool getwindowgeometry --shell "$dates")"
click_at() {
  xdotool mousemove --window "$dates" $(($1 * WIDTH / 256)) $(($2 * HEIGHT / 196)) click 1
}
click_at 24 53
click_at 138 91
click_at 200 30
xdotool key ctrl+a
xdotool type --delay 30 '1990'
click_at 200 46
xdotool key ctrl+a
xdotool type --delay 30 '1'
shot dates
xdotool key Return
within 5 no_window '^New Series Date$' || { import -window root dates_refused.png; kill "$pid"; fail "the date dialog stayed"; }
shot header

# The new window is the active input window: saved, it holds the header
# and the calendar line (saving drops the blanks after bare marks).
focus "$frame"
press_save
poll has_window '^Save As$' || { import -window root no_save.png; kill "$pid"; fail "the new window is not untitled"; }
save=$(window_named '^Save As$')
focus "$save"
xdotool key ctrl+a
xdotool type --delay 30 "$work/project.zpf"
for _ in 1 2 3 4 5; do
  no_window '^Save As$' && break
  xdotool key Return
  within 5 no_window '^Save As$' && break
done
want=$(printf '%s\n' '*' '* Growth and inflation' '* A. Writer' '*' 'CALENDAR(Q) 1990:1')
poll file_is project.zpf "$want" || { kill "$pid"; fail "the header did not land: $(cat -A project.zpf)"; }

# Its lines run (Paste AND Execute ran the calendar line), into the old
# window, which is the right half of the frame: a click there makes it
# active for saving.
focus "$frame"
xdotool key ctrl+End
xdotool type --delay 30 'DISPLAY %DATELABEL(6)'
xdotool key Return
shot ran
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove --window "$frame" $((WIDTH * 3 / 4)) $((HEIGHT / 2)) click 1
poll saved_with '.*1991:02.*' old.zpf || { import -window root not_run.png; kill "$pid"; fail "no output: $(cat old.zpf)"; }
grep -q '^## ' old.zpf && { kill "$pid"; fail "an error: $(cat old.zpf)"; }
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
