#!/usr/bin/env bash
# Replace in an editor of the workbench under Xvfb, driven as a person
# would: zoltv9_pro prog.zpf, Ctrl+R, the text to find and its
# replacement typed into the dialog, each of the three matches answered
# Replace in the question; Ctrl+S writes the replaced text, Ctrl+Z brings
# back all three at once and Ctrl+S writes the file as it was.
# Usage: replace_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

file_is() { [ "$(cat "$1")" = "$2" ]; }

original=$(printf 'DISPLAY abc\nSET abc = 1\nPRINT abc')
printf '%s\n' "$original" >prog.zpf
"$exe" prog.zpf >run.log 2>&1 &
pid=$!
poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
ready "$(window_named '^Korvane Pro \(32-bit\)$')"

frame=$(window_named '^Korvane Pro \(32-bit\)$')
# Answers the three questions Replace; fails on a fourth.
question=none
shown_question() { xdotool search --onlyvisible --name '^Replace$' | head -1; }
other_question() { local q; q=$(shown_question); [ -n "$q" ] && [ "$q" != "$question" ]; }
answer_three() {
  # Each question is a new dialog window: the next one shows once the
  # last one's window is gone.
  for n in 1 2 3; do
    poll other_question || { kill "$pid"; fail "no question for match $n"; }
    question=$(shown_question)
    focus "$question"
    [ "$n" = 1 ] && shot "question$1"
    xdotool key Return
  done
  # The last one gone and the screen settled, no other came.
  poll no_window '^Replace$' || { kill "$pid"; fail "the third question stayed"; }
  screen_settled
  other_question && { kill "$pid"; fail "a fourth question came"; }
  # Without a window manager the keyboard focus stays where it was set: a
  # person would click the window the keys are for.
  focus "$frame"
}

# Replace, then Ctrl+Z: all three come back as one step.
xdotool key ctrl+r
poll has_window '^Replace String Parameters$' || { kill "$pid"; fail "Ctrl+R opened no Replace dialog"; }
xdotool type --delay 30 'abc'
xdotool key Tab
xdotool type --delay 30 'xyz'
shot replace_dialog
xdotool key Return
answer_three 1
shot replaced
xdotool key ctrl+z
shot undone
poll_saved file_is prog.zpf "$original" || { kill "$pid"; fail "Ctrl+Z then Ctrl+S wrote: $(cat prog.zpf)"; }

# The dialog offers the same texts again; the three replaced are saved.
xdotool key ctrl+r
poll has_window '^Replace String Parameters$' || { kill "$pid"; fail "no Replace dialog the second time"; }
xdotool windowfocus "$(window_named '^Replace String Parameters$')" 2>/dev/null
shot replace_dialog2
xdotool key Return
answer_three 2
press_save
replaced=$(printf 'DISPLAY xyz\nSET xyz = 1\nPRINT xyz')
poll file_is prog.zpf "$replaced" || { kill "$pid"; fail "Ctrl+S after Replace wrote: $(cat prog.zpf)"; }
kill "$pid"; wait "$pid" 2>/dev/null
echo "1 passed, 0 failed"
