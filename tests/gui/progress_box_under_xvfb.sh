#!/usr/bin/env bash
# The progress box under Xvfb: while a worker reports nested progress, the
# box shows the first level's text, the inner level's, the bar and the
# percentage (progress.png is kept); pressing its Cancel interrupts the
# worker at its next step and the box goes.
# Usage: progress_box_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$1 work=$2
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
box_id() { xdotool search --onlyvisible --name '^Progress Box$' | head -1; }
has_box() { [ -n "$(box_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$driver" >driver.log 2>&1 &
pid=$!
poll has_box || { kill "$pid"; fail "no progress box appeared: $(cat driver.log)"; }
box=$(box_id)
# A few series in, the bar has moved: the box looks other than at first.
picture() { import -silent -window "$box" ppm:- 2>/dev/null | md5sum; }
first=$(picture)
moved() { [ "$(picture)" != "$first" ]; }
poll moved || { kill "$pid"; fail "the progress box never changed"; }
import -silent -window "$box" progress.png 2>/dev/null
timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus "$box" 2>/dev/null
# Cancel is the box's default button.
xdotool key --window "$box" Return
poll ended || { kill "$pid"; fail "Cancel did not stop the worker"; }
wait "$pid" || fail "exit status $?: $(cat driver.log)"
grep -q '^interrupted 1 after [0-9]* steps$' driver.log || fail "$(cat driver.log)"
steps=$(sed -n 's/^interrupted 1 after \([0-9]*\) steps$/\1/p' driver.log)
[ "$steps" -lt 10000 ] || fail "the worker ran to its end: $steps steps"
echo "1 passed, 0 failed"
