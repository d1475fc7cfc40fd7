#!/usr/bin/env bash
# zoltdatav9's Import, From Labelled ASCII... under Xvfb with a window
# manager, as a person imports a quarterly CSV with a missing quarter into
# a new file, twice:
# - the import dialog shows the file's dates as it opens, and the undated
#   target takes them (opened.png: "Quarterly Data From 1990:01" beside
#   the date form y:q, for File and Target); Alt+F (Detect File Dates)
#   asks about the missing quarter, No (no gaps wanted) makes File and
#   Target undated (no_gaps.png); OK asks whether no dates for the target
#   is correct, Yes reads the file undated, with nothing more said: GDP
#   holds the rows in file order, without the gap, and the date column
#   stays dates, no series;
# - the same file again with Alt+F: the question about the missing
#   quarter, Yes, and OK reads GDP on the file's quarters with the gap
#   left NA (detected.png);
# - a year of ISO quarters (2001-01-01 ... 2001-10-01): the defaults
#   (iso_quarters.png: y-m-d, Quarterly Data From 2001:01 for both), Alt+F
#   asks nothing, OK reads the four quarters; a year of ISO months with
#   y-d-m typed and detected (iso_days.png: days) and then y-m-d typed and
#   detected (iso_months.png: Monthly Data From 2023:01 for both), OK
#   reads the twelve months: both against pandas' reading of the files;
# - a monthly CSV (three years of numbers drawn with a fixed seed): F1
#   asks the browser (a stand-in on PATH that records the address) for
#   the import page; Set Target Dates (Alt+T) opens the date dialog titled
#   Target, where Quarterly from 2000:1 is chosen, and OK compacts the
#   months into quarters by their average (target.png), checked against
#   pandas' quarterly means of the same file;
# - a CSV whose headings are no series names ("cpi index", "1st", a quoted
#   heading with a doubled quote, an inch mark): OK and Yes to no dates
#   keep every column under a name made from its heading (the alert that
#   says which names were made is kept as headings_alert1.png), each with
#   the values pandas reads.
# Each window is saved and read back by the record-layout reader.
# Usage: datamanager_import_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltdatav9
check=$(dirname "$script")/../support/zol_check.py
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
. "$(dirname "$script")/import_steps.sh"
start_window_manager

printf 'DATE,GDP\n1990:1,1\n1990:2,2\n1990:4,4\n1991:1,5\n1991:2,6\n' >gap.csv
/usr/bin/python3 -c '
import numpy as np
rng = np.random.default_rng(93)
with open("monthly.csv", "w") as f:
    f.write("DATE,M\n")
    for i, v in enumerate(rng.normal(100, 10, 36).round(3)):
        f.write("%d:%d,%s\n" % (2000 + i // 12, i % 12 + 1, v))
'
/usr/bin/python3 -c '
import numpy as np
rng = np.random.default_rng(158)
for name, column, starts in (("iso_quarters", "GDP", range(1, 13, 3)), ("iso_months", "SALES", range(1, 13))):
    year = 2001 if column == "GDP" else 2023
    with open(name + ".csv", "w") as f:
        f.write("DATE,%s\n" % column)
        for m, v in zip(starts, rng.normal(100, 10, 12).round(3)):
            f.write("%d-%02d-01,%s\n" % (year, m, v))
'
# Headings as spreadsheets and R write them: a blank, a first digit, a
# quoted heading holding a doubled quote, an inch mark.
printf 'id,cpi index,1st,"9"" pipe",5" units\n1,101.5,7,0.25,-3\n2,102.75,8,0.5,-4\n3,99.125,9,0.75,-5\n' >headings.csv
mkdir -p bin
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/urls.txt"\n' "$work" >bin/xdg-open
chmod +x bin/xdg-open
export PATH=$work/bin:$PATH
frame_id() { xdotool search --name '^ZOLTData 9.20' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" >run.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat run.log)"
window=$(frame_id)
ready "$window"

# A question or alert in front of the dialog $1, answered with the key $2
# and kept as the screenshot $3.
answer() {
  await_focus_away "$1" "$3"
  shot "$3"
  xdotool key "$2"
  screen_settled
}
import_into_new_window gap.csv
shot opened "$dialog"
xdotool key alt+f
answer "$dialog" alt+n gap_question_no
focus "$dialog"
shot no_gaps "$dialog"
xdotool key Return
answer "$dialog" alt+y undated_question
poll no_window "$import_title" || { kill "$pid"; fail "Yes did not end the import dialog"; }
screen_settled
shot read_undated
has_window '^Alert$' && { kill "$pid"; fail "an alert after an undated read the person chose"; }
save_as undated.zol

import_into_new_window gap.csv
xdotool key alt+f
answer "$dialog" alt+y gap_question
focus "$dialog"
shot detected "$dialog"
xdotool key Return
poll no_window "$import_title" || { kill "$pid"; fail "OK did not end the import dialog"; }
shot read_dated
save_as dated.zol

# The date form field typed over with $1, then Detect File Dates.
detect_with_form() {
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --window "$dialog" $((WIDTH * 104 / 200)) $((HEIGHT * 168 / 304)) click 1
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key alt+f
  screen_settled
}
# OK, with the keyboard in the dialog.
press_ok() {
  focus "$dialog"
  xdotool key Return
  poll no_window "$import_title" || { shot "$1"; kill "$pid"; fail "OK did not end the import dialog ($1)"; }
}

import_into_new_window iso_quarters.csv
shot iso_quarters "$dialog"
xdotool key alt+f
screen_settled
press_ok iso_quarters_ok
save_as iso_quarters.zol

import_into_new_window iso_months.csv
detect_with_form y-d-m
shot iso_days "$dialog"
detect_with_form y-m-d
shot iso_months "$dialog"
press_ok iso_months_ok
save_as iso_months.zol

import_into_new_window monthly.csv
xdotool key F1
poll holds urls.txt 'dialogdataimport\.html$' || { kill "$pid"; fail "F1 in the import dialog asked for $(cat urls.txt 2>/dev/null)"; }
[ -f "$build/help/dialogdataimport.html" ] || { kill "$pid"; fail "no help/dialogdataimport.html beside the program"; }
focus "$dialog"
xdotool key alt+f
screen_settled
xdotool key alt+t
poll has_window '^New Series Date$' || { import -window root no_target.png; kill "$pid"; fail "Set Target Dates opened no date dialog"; }
dates=$(window_named '^New Series Date$')
focus "$dates"
# Clicks by the template's layout (256 x 196 dialog units): Quarterly,
# then the year and the period typed.
eval "$(xdotool getwindowgeometry --shell "$dates")"
click_at() { xdotool mousemove --window "$dates" $(($1 * WIDTH / 256)) $(($2 * HEIGHT / 196)) click 1; }
click_at 24 53
click_at 200 30
xdotool key ctrl+a
xdotool type --delay 20 2000
click_at 200 46
xdotool key ctrl+a
xdotool type --delay 20 1
xdotool key Return
await_no_window '^New Series Date$'
focus "$dialog"
shot target "$dialog"
xdotool key Return
poll no_window "$import_title" || { kill "$pid"; fail "OK did not end the import dialog"; }
save_as quarterly.zol

# Headings that are no series name: OK, Yes (no dates), then what the
# read tells is answered until the dialog's window is gone.
import_into_new_window headings.csv
shot headings_import "$dialog"
xdotool key Return
answer "$dialog" alt+y headings_undated
poll no_window "$import_title" || { kill "$pid"; fail "Yes did not end the import dialog (headings)"; }
for n in 1 2 3; do
  within 5 has_window '^Alert$' || break
  focus "$(window_named '^Alert$')"
  shot "headings_alert$n"
  xdotool key Return
  poll no_window '^Alert$' || { kill "$pid"; fail "the alert stayed (headings)"; }
done
shot headings_read
save_as headings.zol
kill "$pid"; wait "$pid" 2>/dev/null

/usr/bin/python3 "$check" undated.zol >undated.txt || fail "undated.zol is not sound: $(cat undated.txt)"
/usr/bin/python3 "$check" dated.zol >dated.txt || fail "dated.zol is not sound: $(cat dated.txt)"
grep -Eq '^series GDP *\|0\|1\|.*\|5\|0\|\|\|1 2 4 5 6$' undated.txt || fail "undated.zol: GDP not undated in file order: $(cat undated.txt)"
[ "$(grep -c '^series' undated.txt)" -eq 1 ] || fail "undated.zol holds more than GDP: $(cat undated.txt)"
grep -Eq '^series GDP *\|[0-9]+\|4\|1990:1\|6\|0\|\|\|1 2 NA 4 5 6$' dated.txt ||
  fail "dated.zol: GDP not on the file's quarters: $(cat dated.txt)"
[ "$(grep -c '^series' dated.txt)" -eq 1 ] || fail "dated.zol holds more than GDP: $(cat dated.txt)"
/usr/bin/python3 "$check" quarterly.zol >quarterly.txt || fail "quarterly.zol is not sound: $(cat quarterly.txt)"
grep -Eq '^series M *\|[0-9]+\|4\|2000:1\|12\|' quarterly.txt || fail "quarterly.zol: M is not 12 quarters from 2000:1: $(cat quarterly.txt)"
/usr/bin/python3 - quarterly.txt <<'CHECK' || fail "M's quarters are not the months' means: $(cat quarterly.txt)"
import sys
import pandas as pd
m = pd.read_csv("monthly.csv")
m.index = pd.period_range("2000-01", periods=len(m), freq="M").to_timestamp()
want = m["M"].resample("QS").mean().tolist()
line = [l for l in open(sys.argv[1]) if l.startswith("series M")][0]
got = [float(v) for v in line.rstrip("\n").split("|")[-1].split()]
assert len(got) == len(want) and all(abs(g - w) <= 1e-12 * abs(w) for g, w in zip(got, want)), (got, want)
CHECK
# Every column of headings.csv kept, under a name made from its heading,
# with the values pandas reads.
/usr/bin/python3 "$check" headings.zol >headings.txt || fail "headings.zol is not sound: $(cat headings.txt)"
/usr/bin/python3 - headings.txt <<'CHECK' || fail "headings.zol does not hold every column of headings.csv: $(cat headings.txt)"
import re
import sys
import pandas as pd
frame = pd.read_csv("headings.csv")
def made(heading):
    name = re.sub(r"[^A-Za-z0-9$_]+", "_", heading).strip("_") if re.search(r"[^A-Za-z0-9$_]", heading) else heading
    return name if name[0].isalpha() else "X" + name
series = {}
for line in open(sys.argv[1]):
    if line.startswith("series"):
        fields = line.rstrip("\n").split("|")
        series[fields[0].split()[1].upper()] = [float(v) for v in fields[-1].split()]
want = {made(h).upper(): frame[h].tolist() for h in frame.columns}
assert series == want, (series, want)
CHECK
# The ISO-dated files as pandas reads them: each value at its date.
for iso in iso_quarters iso_months; do
  /usr/bin/python3 "$check" $iso.zol >$iso.txt || fail "$iso.zol is not sound: $(cat $iso.txt)"
  /usr/bin/python3 - $iso.csv $iso.txt <<'CHECK' || fail "$iso.zol does not hold $iso.csv at its dates: $(cat $iso.txt)"
import sys
import pandas as pd
frame = pd.read_csv(sys.argv[1], parse_dates=["DATE"])
column = frame.columns[1]
periods = 4 if column == "GDP" else 12
first = frame["DATE"].iloc[0]
lines = [l.rstrip("\n") for l in open(sys.argv[2]) if l.startswith("series")]
assert len(lines) == 1, lines
fields = lines[0].split("|")
assert fields[0].split()[1] == column, fields
assert int(fields[2]) == periods, fields
year, period = map(int, fields[3].split(":"))
step = 12 // periods
assert (year, period) == (first.year, (first.month - 1) // step + 1), fields
got = [float(v) for v in fields[-1].split()]
want = frame[column].tolist()
# Every row's period follows the one before: the values are at their dates.
assert [(d.year - first.year) * periods + (d.month - first.month) // step for d in frame["DATE"]] == list(range(len(want)))
assert got == want, (got, want)
CHECK
done
echo "1 passed, 0 failed"
