#!/usr/bin/env bash
# The wizard framework on the Qt back end under Xvfb (the test driver opens
# its sample wizard over an input window, the series X being the only one):
# a person types a HEADER holding double quotes and presses Enter; the
# instruction goes into the input window below its line, selected, as one
# undo step. Screenshots are left in WORK_DIR (wizard.png, filled.png,
# inserted.png).
# Usage: wizard_under_xvfb.sh DRIVER WORK_DIR
set -u
title="Wizard Driver"
source "$(dirname "$(readlink -f "$0")")/xvfb_driver.sh" "$@"

# The driver's lines hold regular-expression characters: compared as text.
said_text() { grep -qxF "$1" driver.log; }

start_driver wizard
dialog=$(xdotool search --name "^Sample Wizard" | head -1)
[ -n "$dialog" ] || fail "the wizard's dialog is not on screen"
focus "$dialog"
shot wizard
xdotool type --delay 20 'He said "hi"'
shot filled
xdotool key Return
poll said ok || fail "Enter did not accept the wizard"
said_text "inserted * the wizard writes below|SAMPLE(HEADER='He said \"hi\"') X|" || fail "the inserted text differs"
said_text "selected SAMPLE(HEADER='He said \"hi\"') X|" || fail "the inserted text is not left selected"
shot inserted
# The closed dialog leaves the keyboard to nobody: the frame takes it back.
focus "$window"
quit_driver
