#!/usr/bin/env bash
# The data wizard in the workbench under Xvfb, then a typed line, as a
# person works: Data/Graphics, Data (Other Formats), a quarterly CSV file's
# name typed in "Select Data File"; in the import dialog Alt+F (Detect
# File Dates) finds the file's quarterly dates, which the undated target
# takes, and OK; the OPEN DATA, CALENDAR and DATA lines land and run (Paste AND Execute is
# on at start). "Spreadsheet file contains dates." then stands once in the
# window, and the caret below it: the next typed lines run as typed (SET
# and DISPLAY of a difference, checked against the file's numbers).
# Then, in a second session, a file written by R's write.csv without row
# names: every heading quoted, one with a blank and one that starts with
# a digit. Read undated (the question answered Yes), its DATA line names
# the series air, GDP_growth<<"GDP growth" and X2nd<<"2nd", and runs:
# the values are the file's.
# Then a year of ISO months (2023-01-01 ... 2023-12-01) and a year of ISO
# quarters (2001-01-01 ... 2001-10-01), each in a session of its own: the
# dialog's defaults (y-m-d, the file's months or quarters for File and
# Target; iso_months_import.png, iso_quarters_import.png), Alt+F asks
# nothing, OK: the CALENDAR and DATA lines run, and the series copied out
# with its dates (COPY) holds each value of the file at its date, as
# pandas reads the file.
# All under openbox, as on a desktop.
# Screenshots are left in WORK_DIR (import.png, read.png, typed.png,
# r_import.png, r_read.png and the ISO ones).
# Usage: data_file_wizard_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
. "$(dirname "$script")/import_steps.sh"

printf 'DATE,GDP\n1990Q1,100\n1990Q2,103\n1990Q3,109\n1990Q4,118\n1991Q1,130\n1991Q2,145\n' >gdp.csv
: >session.zpf
session=session.zpf
saved_with() { press_save "$frame"; grep -qE -- "$1" "$session"; }
import_dialog=$import_title

# Return (OK) in the import dialog until it is gone: a busy server may
# drop the Return, which is then pressed again, into the dialog, while the
# dialog is still there. $1 names the screenshot kept when it stays.
press_ok_in_import() {
  for _ in 1 2 3; do
    has_window "$import_dialog" || break
    focus "$(window_named "$import_dialog")"
    xdotool key Return
    within 10 no_window "$import_dialog" && break
  done
  poll no_window "$import_dialog" || { shot "$1"; kill "$pid"; fail "OK did not close the import dialog ($1)"; }
  focus "$frame"
}

# The wizard's lines never came to the saved window: what is on screen,
# which window has the keys, and what the program said.
no_data_line() {
  shot no_data_line
  fail "no DATA line: $(cat "$session")
windows: $(xdotool search --onlyvisible --pid "$pid" getwindowname %@ 2>/dev/null)
focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)
log: $(cat "$session.log")"
}

start_window_manager
open_program session.zpf
choose_data_file gdp.csv
xdotool key alt+f
screen_settled
shot import
press_ok_in_import import_stayed
poll saved_with '^DATA\(FORMAT=PRN' || no_data_line
shot read
# Typed where the caret was left, as a person types next.
xdotool type --delay 20 'SET dgdp = gdp - gdp{1}'
xdotool key Return
xdotool type --delay 20 'DISPLAY "d" dgdp(3) dgdp(6)'
xdotool key Return
poll saved_with '^ *d +6(\.0*)? +15(\.0*)? *$' || { kill "$pid"; fail "the typed lines did not run: $(cat session.zpf)"; }
shot typed
kill "$pid"; wait "$pid" 2>/dev/null

grep -n '^## ' session.zpf && fail "an error: $(cat session.zpf)"
[ "$(grep -c 'Spreadsheet file contains dates\.' session.zpf)" -eq 1 ] ||
  fail "the note is not said once: $(cat session.zpf)"
grep -qx 'SET dgdp = gdp - gdp{1}' session.zpf || fail "the typed line was changed: $(cat session.zpf)"
grep -qx 'CALENDAR(Q) 1990:1' session.zpf || fail "no CALENDAR line: $(cat session.zpf)"

# write.csv(data.frame(air, `GDP growth`, `2nd`, check.names=FALSE),
# "r.csv", row.names=FALSE), as R 4 writes it.
printf '"air","GDP growth","2nd"\n112,1.5,1\n118,1.25,2\n132,1,3\n129,0.75,4\n121,0.5,5\n' >r.csv
session=r.zpf
: >"$session"
open_program "$session"
choose_data_file r.csv
screen_settled
shot r_import
xdotool key Return
# The target has no dates: the question, answered Yes.
await_focus_away "$(window_named "$import_dialog")" "OK in the import dialog"
xdotool key y
poll no_window "$import_dialog" || { kill "$pid"; fail "the import dialog stayed after the question"; }
focus "$frame"
poll saved_with '^DATA\(' || no_data_line
run_line 'DISPLAY "r" air(2) GDP_growth(2) X2nd(5)'
poll saved_with '^ *r +118(\.0*)? +1\.25(0*)? +5(\.0*)? *$' ||
  { shot r_not_read; kill "$pid"; fail "the series were not read: $(cat "$session")"; }
shot r_read
kill "$pid"; wait "$pid" 2>/dev/null
grep -n '^## ' "$session" && fail "an error: $(cat "$session")"
grep -qE '^DATA\(FORMAT=PRN,ORG=COLUMNS\) 1 5 air GDP_growth<<"GDP growth" X2nd<<"2nd"$' "$session" ||
  fail "the DATA line does not name the series as expected: $(cat "$session")"
/usr/bin/python3 -c '
import numpy as np
rng = np.random.default_rng(1581)
for name, column, year, starts in (("iso_quarters", "GDP", 2001, range(1, 13, 3)), ("iso_months", "SALES", 2023, range(1, 13))):
    with open(name + ".csv", "w") as f:
        f.write("DATE,%s\n" % column)
        for m, v in zip(starts, rng.normal(100, 10, 12).round(3)):
            f.write("%d-%02d-01,%s\n" % (year, m, v))
'
for iso in iso_months:SALES:M:2023 iso_quarters:GDP:Q:2001; do
  IFS=: read -r name column frequency year <<<"$iso"
  session=$name.zpf
  : >"$session"
  open_program "$session"
  choose_data_file "$name.csv"
  screen_settled
  shot "${name}_import"
  xdotool key alt+f
  screen_settled
  press_ok_in_import "${name}_stayed"
  poll saved_with '^DATA\(' || { shot "${name}_no_data"; kill "$pid"; fail "no DATA line: $(cat "$session")"; }
  run_line "OPEN COPY $work/${name}_out.csv"
  run_line "COPY(FORMAT=CDF,ORG=COL,DATES) / $column"
  run_line 'CLOSE COPY'
  poll saved_with '^CLOSE COPY' || { shot "${name}_no_copy"; kill "$pid"; fail "the COPY lines did not run: $(cat "$session")"; }
  shot "${name}_read"
  kill "$pid"; wait "$pid" 2>/dev/null
  grep -n '^## ' "$session" && fail "an error: $(cat "$session")"
  grep -qx "CALENDAR($frequency) $year:1" "$session" || fail "no CALENDAR($frequency) line: $(cat "$session")"
  /usr/bin/python3 - "$name.csv" "${name}_out.csv" <<'CHECK' || fail "$name: the series is not the file's values at their dates"
import sys
import pandas as pd
frame = pd.read_csv(sys.argv[1], parse_dates=["DATE"])
column = frame.columns[1]
per_year = 4 if column == "GDP" else 12
step = 12 // per_year
want = {"%d:%02d" % (d.year, (d.month - 1) // step + 1): v
        for d, v in zip(frame["DATE"], frame[column])}
out = pd.read_csv(sys.argv[2], dtype={0: str})
got = dict(zip(out.iloc[:, 0], out[column]))
assert len(want) == len(frame) and got.keys() == want.keys(), (got, want)
assert all(abs(got[k] - want[k]) <= 1e-9 for k in want), (got, want)
CHECK
done
echo "1 passed, 0 failed"
