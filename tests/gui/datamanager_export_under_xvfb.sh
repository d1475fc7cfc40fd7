#!/usr/bin/env bash
# zoltdatav9's Export, To Excel... under Xvfb as a person uses it, on a
# monthly file written by a batch run of zoltv9_pro:
# - nothing selected, monthly_out.xlsx typed in "File for Excel" (types
#   XLS and Any): refused with 3280 naming the type written, the dialog
#   stays; monthly_out.xls typed: taken, and the alert of 510 says to
#   select the series; no file named .xlsx exists;
# - Edit, Select All, the same Export with monthly_all.xlsx typed: refused
#   again; monthly_all typed: the type's extension is added, monthly_all.xls
#   is written, and xlrd reads back both series, value for value.
# The alerts are told apart by their screenshots (refused.png,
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

export_as monthly_out.xlsx
take_alert refused
has_window "$dialog_title" || { kill "$pid"; fail "the refused name closed the dialog"; }
type_name monthly_out.xls
take_alert select_series
organize
poll no_window "$dialog_title" || { kill "$pid"; fail "the dialog stayed open"; }
[ -e monthly_out.xlsx ] && { kill "$pid"; fail "a file named monthly_out.xlsx was written"; }

focus "$window"
open_menu "$pid" alt+e
xdotool key a
screen_settled
shot selected
export_as monthly_all.xlsx
take_alert refused_again
type_name monthly_all
poll no_window "$dialog_title" || { kill "$pid"; fail "the dialog stayed open"; }
organize
poll test -s monthly_all.xls || { kill "$pid"; fail "monthly_all.xls was not written"; }
shot exported
kill "$pid"; wait "$pid" 2>/dev/null
ls monthly_all.xlsx monthly_out.xlsx 2>/dev/null && fail "a file named .xlsx was written"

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
