#!/usr/bin/env bash
# zoltdatav9's Export under Xvfb as a person uses it, on a monthly file
# written by a batch run of zoltv9_pro:
# - Export, To Excel... offers both workbook types ("File for Excel");
#   nothing selected, monthly_out.xls typed: taken, and the alert of 510
#   says to select the series;
# - Edit, Select All, the same Export with monthly_all.xlsx typed under the
#   Excel 3.0-2003 type: warned once that the extension is not the type's
#   (warned.png), Return again takes it and writes a 2007 workbook, which
#   openpyxl reads back value for value; monthly_all typed: the type's
#   extension is added, monthly_all.xls is written, and xlrd reads back
#   both series, value for value;
# - cancels, at every question, by To Excel and by File, Export...: over
#   keep.xls (a copy of monthly_all.xls), No to replacing it then Escape;
#   Yes to replacing it, then Escape in Export Organization
#   (organization.png); Escape in the file dialog; and a new name with
#   Escape in Export Organization: keep.xls is byte for byte as it was
#   (cmp) and no new file or leftover is made.
# The alerts are told apart by their screenshots (warned.png,
# select_series.png), left in WORK_DIR with the others.
# Usage: datamanager_export_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltdatav9
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"

printf 'CALENDAR(M) 2000:1\nALLOCATE 2001:12\nSET a = T\nSET b = SQRT(T)\nOPEN COPY monthly.zol\nCOPY(FORMAT=ZOL) / a b\nCLOSE COPY\n' >make.zpf
"$build/zoltv9_pro" -RUN make.zpf || fail "the batch run failed: $(cat make.out)"

frame_id() { xdotool search --name '^ZOLTData 9.20' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
dialog_title='^File for Excel$'
has_alert() { has_window '^Alert$'; }
no_alert() { no_window '^Alert$'; }

"$exe" "$work/monthly.zol" >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat run.log)"
window=$(frame_id)
ready "$window"

# Export, To Excel...; the name typed into the dialog, then Return.
export_as() {
  for _ in 1 2 3; do
    focus "$window"
    open_menu "$pid" alt+x
    xdotool key e
    within 5 has_window "$dialog_title" && break
    xdotool key Escape Escape
  done
  has_window "$dialog_title" || { import -window root no_dialog.png; kill "$pid"; fail "To Excel... opened no dialog"; }
  type_name "$1"
}
type_name() {
  local dialog
  dialog=$(window_named "$dialog_title")
  focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/$1"
  xdotool key Return
}
# A table format asks how to lay the series out: OK takes the proposal.
organize() {
  poll has_window '^Export Organization$' || { import -window root no_organization.png; kill "$pid"; fail "no Export Organization dialog"; }
  focus "$(window_named '^Export Organization$')"
  xdotool key Return
  poll no_window '^Export Organization$' || { kill "$pid"; fail "the Export Organization dialog stayed"; }
}
# The alert shown, kept as a screenshot, then closed with Return.
take_alert() {
  poll has_alert || { import -window root "no_$1.png"; kill "$pid"; fail "no alert ($1)"; }
  focus "$(window_named '^Alert$')"
  shot "$1"
  xdotool key Return
  poll no_alert || { kill "$pid"; fail "the alert ($1) did not close"; }
}

export_as monthly_out.xls
organize
take_alert select_series
poll no_window "$dialog_title" || { kill "$pid"; fail "the dialog stayed open"; }
poll test -s monthly_out.xls || { kill "$pid"; fail "monthly_out.xls was not written"; }

focus "$window"
open_menu "$pid" alt+e
xdotool key a
screen_settled
shot selected
export_as monthly_all.xlsx
take_alert warned
has_window "$dialog_title" || { kill "$pid"; fail "the warned name closed the dialog"; }
focus "$(window_named "$dialog_title")"
xdotool key Return
organize
poll test -s monthly_all.xlsx || { kill "$pid"; fail "monthly_all.xlsx was not written after the warning"; }
export_as monthly_all
poll no_window "$dialog_title" || { kill "$pid"; fail "the dialog stayed open"; }
organize
poll test -s monthly_all.xls || { kill "$pid"; fail "monthly_all.xls was not written"; }
shot exported

# ---- cancels: keep.xls must stay byte for byte
cp monthly_all.xls keep.xls
cp monthly_all.xls keep_reference.xls
listing() { ls -a "$work" | grep -v -e '^keep_reference\.xls$' -e '\.png$'; }
before=$(listing)
unchanged() {
  cmp -s keep.xls keep_reference.xls || { kill "$pid"; fail "$1 changed keep.xls ($(stat -c %s keep.xls) bytes)"; }
  [ "$(listing)" = "$before" ] || { kill "$pid"; fail "$1 left files: $(listing)"; }
}
# The window's own Export (File, Export...): its dialog is "Export To".
export_from_file_menu() {
  for _ in 1 2 3; do
    focus "$window"
    open_menu "$pid" alt+f
    # Export... (no access key): the seventh row, below two separators.
    xdotool mousemove --window "$window" 60 165 click 1
    within 5 has_window '^Export To$' && break
    xdotool key Escape Escape
  done
  has_window '^Export To$' || { import -window root no_export_to.png; kill "$pid"; fail "File, Export... opened no dialog"; }
  focus "$(window_named '^Export To$')"
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/$1"
  xdotool key Return
}
# The question whether to replace the file, over the dialog titled $1
# (it carries the same title): answered with the key $2.
two_named() { [ "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)" -ge 2 ]; }
replace_question() {
  poll two_named "$1" || { import -window root "no_question_$3.png"; kill "$pid"; fail "no question whether to replace keep.xls ($3)"; }
  screen_settled
  shot "replace_$3"
  xdotool key "$2"
  screen_settled
}
escape_organization() {
  poll has_window '^Export Organization$' || { import -window root no_organization.png; kill "$pid"; fail "no Export Organization dialog ($1)"; }
  focus "$(window_named '^Export Organization$')"
  shot "organization_$1"
  xdotool key Escape
  poll no_window '^Export Organization$' || { kill "$pid"; fail "Escape left Export Organization open ($1)"; }
}
for route in excel file; do
  if [ "$route" = excel ]; then title=$dialog_title; ask() { export_as "$1"; }; else title='^Export To$'; ask() { export_from_file_menu "$1"; }; fi
  # No to replacing, then Escape in the file dialog.
  ask keep.xls
  replace_question "$title" alt+n "no_$route"
  focus "$(window_named "$title")"
  xdotool key Escape
  poll no_window "$title" || { kill "$pid"; fail "Escape left the file dialog open ($route)"; }
  unchanged "No to replacing ($route)"
  # Yes to replacing, then Escape in Export Organization.
  ask keep.xls
  replace_question "$title" alt+y "yes_$route"
  escape_organization "$route"
  poll no_window "$title" || { kill "$pid"; fail "the file dialog stayed ($route)"; }
  screen_settled
  unchanged "Escape in Export Organization after Yes to replacing ($route)"
  # Escape in the file dialog itself.
  if [ "$route" = excel ]; then
    for _ in 1 2 3; do focus "$window"; open_menu "$pid" alt+x; xdotool key e; within 5 has_window "$title" && break; xdotool key Escape Escape; done
  else
    for _ in 1 2 3; do focus "$window"; open_menu "$pid" alt+f; xdotool mousemove --window "$window" 60 165 click 1; within 5 has_window "$title" && break; xdotool key Escape Escape; done
  fi
  focus "$(window_named "$title")"
  xdotool key Escape
  poll no_window "$title" || { kill "$pid"; fail "Escape left the file dialog open ($route)"; }
  unchanged "Escape in the file dialog ($route)"
  # A new name, then Escape in Export Organization: no file.
  ask "new_$route.xls"
  escape_organization "new_$route"
  screen_settled
  [ -e "new_$route.xls" ] && { kill "$pid"; fail "Escape in Export Organization left new_$route.xls"; }
  unchanged "a new name cancelled ($route)"
done
kill "$pid"; wait "$pid" 2>/dev/null

/usr/bin/python3 - monthly_all.xlsx <<'PYTHON' || fail "monthly_all.xlsx does not hold the series"
import math, sys
import openpyxl
rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))
header = [str(v).strip().upper() for v in rows[0]]
a, b = header.index("A"), header.index("B")
assert len(rows) == 25, len(rows)
for t, row in enumerate(rows[1:], start=1):
    assert row[a] == t, (t, row[a])
    assert abs(row[b] - math.sqrt(t)) < 1e-9 * math.sqrt(t), (t, row[b])
PYTHON
/usr/bin/python3 - monthly_all.xls <<'PYTHON' || fail "monthly_all.xls does not hold the series"
import math, sys
import xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
header = [str(c.value).strip().upper() for c in sheet.row(0)]
assert "A" in header and "B" in header, header
a, b = header.index("A"), header.index("B")
rows = [sheet.row(r) for r in range(1, sheet.nrows)]
assert len(rows) == 24, len(rows)
for t, row in enumerate(rows, start=1):
    assert row[a].value == t, (t, row[a].value)
    assert abs(row[b].value - math.sqrt(t)) < 1e-9 * math.sqrt(t), (t, row[b].value)
PYTHON
echo "1 passed, 0 failed"
