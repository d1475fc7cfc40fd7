#!/usr/bin/env bash
# A sample template dialog under Xvfb: its window is the size its dialog
# units give in pixels, a screenshot is kept (dialog.png) and Escape and
# Enter end it with results 0 and 1. The same for the sample run as an
# EDialog with folder tabs (pages.png; a click on the second tab shows its
# page: pages-sample.png differs) and for a dialog the template builder
# laid out (built.png), and for the sample with a list of series and a
# framed group (lists.png), where a double click on a series chooses it.
# Usage: dialog_under_xvfb.sh DRIVER WORK_DIR
set -u
script=$(readlink -f "$0")
driver=$1 work=$2
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
dialog_id() { xdotool search --onlyvisible --name '^Estimation Options$' | head -1; }
has_dialog() { [ -n "$(dialog_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Runs the driver (mode $4), presses key $2 on its dialog and expects
# "result $3"; $5, when given, runs on the dialog's window before the key.
run() {
  "$driver" ${4:-} >"$1.log" 2>&1 &
  pid=$!
  poll has_dialog || { kill "$pid"; fail "$1: no dialog appeared: $(cat "$1.log")"; }
  window=$(dialog_id)
  expected=$(sed -n 's/^base .* client \([0-9]*x[0-9]*\)$/\1/p' "$1.log")
  geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [ -n "$expected" ] && [ "$geometry" = "$expected" ] || { kill "$pid"; fail "$1: the dialog is $geometry, not $expected"; }
  shot "$1" "$window"
  [ -n "${5:-}" ] && "$5" "$window" "$1"
  timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  xdotool key --window "$window" "$2"
  poll ended || { kill "$pid"; fail "$1: $2 did not end the dialog"; }
  wait "$pid" || fail "$1: exit status $?"
  grep -q "^result $3\$" "$1.log" || fail "$1: $(cat "$1.log")"
}

# The second tab sits right of the first ("Model", some 50 pixels wide) on
# the tab control's row, which starts 6 by 4 dialog units in.
second_tab() {
  base=$(sed -n 's/^base \([0-9]*\)x\([0-9]*\) .*/\1 \2/p' "$2.log")
  set -- "$1" "$2" $base
  x=$(( 6 * $3 / 4 + 80 )) y=$(( 4 * $4 / 8 + 12 ))
  xdotool mousemove --window "$1" "$x" "$y" click 1
  shot "$2-sample" "$1"
  [ "$(compare -metric AE "$2.png" "$2-sample.png" null: 2>&1)" != 0 ] || fail "$2: the click showed no other page"
}

# A double click on the list's second row ("CONS") chooses it and ends the
# dialog accepted, before the Escape that would cancel it.
double_click_row() {
  base=$(sed -n 's/^base \([0-9]*\)x\([0-9]*\) .*/\1 \2/p' "$2.log")
  set -- "$1" "$2" $base
  x=$(( 14 * $3 / 4 + 20 )) y=$(( 98 * $4 / 8 + 22 ))
  xdotool mousemove --window "$1" "$x" "$y" click --repeat 2 --delay 80 1
  poll ended || fail "$2: the double click did not end the dialog"
}

run dialog Escape 0
run enter Return 1
run pages Escape 0 pages second_tab
run built Return 1 built
run lists Escape 1 lists double_click_row
grep -q '^chosen CONS$' lists.log || fail "lists: $(cat lists.log)"
echo "1 passed, 0 failed"
