#!/usr/bin/env bash
# The import dialog of both programs under openbox, as a person reads two
# files and presses OK on what the dialog shows:
# - ten ISO days inside one month (2024-03-01 ... 2024-03-10): the dialog
#   opens with the form y-m-d and Daily dates for File and Target
#   (dm_days.png, wb_days.png), OK reads each value at its day and nothing
#   else is asked: no "New Series Date" dialog comes after it, and in the
#   workbench the lines typed next run in the program window;
# - an undated file: Set Target Dates (Alt+T), Quarterly from 1970:1 in
#   the date dialog titled Target (dm_target.png, wb_target.png), OK reads
#   the rows onto the quarters from 1970:1.
# zoltdatav9 saves each window (read back by the record-layout reader);
# the workbench copies the series out with their dates (COPY). Both are
# checked against pandas' reading of the files.
# Usage: import_dates_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
check=$(dirname "$script")/../support/zol_check.py
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"
. "$(dirname "$script")/import_steps.sh"
start_window_manager

/usr/bin/python3 -c '
import numpy as np
rng = np.random.default_rng(1031)
with open("days.csv", "w") as f:
    f.write("DATE,V\n")
    for d, v in zip(range(1, 11), rng.normal(50, 5, 10).round(3)):
        f.write("2024-03-%02d,%s\n" % (d, v))
with open("undated.csv", "w") as f:
    f.write("A,B\n")
    for a, b in rng.normal(0, 1, (6, 2)).round(4):
        f.write("%s,%s\n" % (a, b))
'
date_title='^New Series Date$'
# No date dialog came after the import dialog (given the time one takes).
no_date_dialog() {
  within 3 has_window "$date_title" && { import -window root "$1.png"; kill "$pid"; fail "a date dialog came after OK ($1)"; }
  return 0
}
# Set Target Dates in the import dialog $dialog: Quarterly from 1970:1 in
# the date dialog, by the template's layout (256 x 196 dialog units); the
# dialog is then kept as the screenshot $1.
target_quarters_from_1970() {
  focus "$dialog"
  xdotool key alt+t
  poll has_window "$date_title" || { import -window root "no_$1.png"; kill "$pid"; fail "Set Target Dates opened no date dialog"; }
  local dates
  dates=$(window_named "$date_title")
  focus "$dates"
  eval "$(xdotool getwindowgeometry --shell "$dates")"
  xdotool mousemove --window "$dates" $((24 * WIDTH / 256)) $((53 * HEIGHT / 196)) click 1
  xdotool mousemove --window "$dates" $((200 * WIDTH / 256)) $((30 * HEIGHT / 196)) click 1
  xdotool key ctrl+a
  xdotool type --delay 20 1970
  xdotool mousemove --window "$dates" $((200 * WIDTH / 256)) $((46 * HEIGHT / 196)) click 1
  xdotool key ctrl+a
  xdotool type --delay 20 1
  xdotool key Return
  await_no_window "$date_title"
  focus "$dialog"
  shot "$1" "$dialog"
}

# ---- zoltdatav9
dm_frame() { xdotool search --name '^ZOLTData 9.20' | head -1; }
has_dm_frame() { [ -n "$(dm_frame)" ]; }
"$build/zoltdatav9" >run.log 2>&1 &
pid=$!
poll has_dm_frame || fail "no frame appeared: $(cat run.log)"
window=$(dm_frame)
ready "$window"
press_ok() {
  focus "$dialog"
  xdotool key Return
  poll no_window "$import_title" || { shot "$1"; kill "$pid"; fail "OK did not end the import dialog ($1)"; }
}

import_into_new_window days.csv
ready "$dialog"
shot dm_days "$dialog"
press_ok dm_days_stayed
no_date_dialog dm_days_asked
save_as dm_days.zol
import_into_new_window undated.csv
ready "$dialog"
target_quarters_from_1970 dm_target
press_ok dm_target_stayed
has_window '^Question$' && { kill "$pid"; fail "a question after OK with target dates"; }
save_as dm_undated.zol
kill "$pid"; wait "$pid" 2>/dev/null
for f in dm_days dm_undated; do
  /usr/bin/python3 "$check" $f.zol >$f.txt || fail "$f.zol is not sound: $(cat $f.txt)"
done
# The saved days read by their dates over the file's ten days: a series
# that started on another day would come shifted, with NA at an end.
printf '%s\n' 'OPEN DATA dm_days.zol' 'CALENDAR(7) 2024:3:1' 'DATA(FORMAT=ZOLT) 2024:3:1 2024:3:10 V' \
  'OPEN COPY dm_days.csv' 'COPY(FORMAT=CDF,ORG=COL,DATES) / V' 'CLOSE COPY' >dm_days.zpf
"$exe" -RUN dm_days.zpf || fail "reading dm_days.zol back failed: $(cat dm_days.out)"

# ---- the workbench: Data/Graphics, Data (Other Formats)
saved_with() { press_save "$frame"; grep -qE -- "$1" "$session"; }
# The series $2... copied out with their dates to $1 by lines typed where
# the caret was left, as a person types next: a dialog that took the keys
# would keep them from the window.
copy_out() {
  local out=$1
  shift
  run_line "OPEN COPY $work/$out"
  run_line "COPY(FORMAT=CDF,ORG=COL,DATES) / $*"
  run_line 'CLOSE COPY'
  poll saved_with '^CLOSE COPY' || { shot "no_copy_$out"; kill "$pid"; fail "the lines typed next did not reach the window: $(cat "$session")"; }
}
for name in days undated; do
  session=wb_$name.zpf
  : >"$session"
  open_program "$session"
  choose_data_file $name.csv
  ready "$dialog"
  if [ $name = days ]; then shot wb_days "$dialog"; else target_quarters_from_1970 wb_target; fi
  press_ok wb_${name}_stayed
  no_date_dialog wb_${name}_asked
  focus "$frame"
  poll saved_with '^DATA\(' || { shot wb_${name}_no_data; kill "$pid"; fail "no DATA line: $(cat "$session")"; }
  if [ $name = days ]; then copy_out wb_days.csv V; else copy_out wb_undated.csv A B; fi
  shot wb_${name}_read
  kill "$pid"; wait "$pid" 2>/dev/null
  # Target dates given to an undated file place its rows in order from
  # them, which warning 3421 says; any other message is a fault.
  grep -n '^## ' "$session" | grep -v ':## 3421 ' && fail "an error: $(cat "$session")"
done
grep -qx 'CALENDAR(Q) 1970:1' wb_undated.zpf || fail "no CALENDAR(Q) 1970:1 line: $(cat wb_undated.zpf)"

# Each value at its date, as pandas reads the files.
/usr/bin/python3 - <<'CHECK' || fail "a series is not the file's values at their dates"
import pandas as pd
days = pd.read_csv("days.csv", parse_dates=["DATE"])
undated = pd.read_csv("undated.csv")
quarters = ["%d:%02d" % (1970 + i // 4, i % 4 + 1) for i in range(len(undated))]

def series(path):
    out = {}
    for line in open(path):
        if line.startswith("series"):
            fields = line.rstrip("\n").split("|")
            out[fields[0].split()[1]] = fields
    return out

# zoltdatav9: V a day at a time from March 2024 (not ten months), each
# value at its day; A and B quarterly from 1970:1.
v = series("dm_days.txt")["V"]
assert [float(x) for x in v[-1].split()] == days["V"].tolist(), v
assert v[3] == "2024:3" and v[4] == "10", v
want = {"%d:%02d:%02d" % (d.year, d.month, d.day): x for d, x in zip(days["DATE"], days["V"])}
out = pd.read_csv("dm_days.csv", dtype={0: str})
assert dict(zip(out.iloc[:, 0].str.strip(), out["V"])) == want, out
for name in ("A", "B"):
    s = series("dm_undated.txt")[name]
    assert s[2] == "4" and s[3] == "1970:1", s
    assert [float(x) for x in s[-1].split()] == undated[name].tolist(), s

# The workbench: the dates COPY wrote beside each value.
out = pd.read_csv("wb_days.csv", dtype={0: str})
got = dict(zip(out.iloc[:, 0].str.strip(), out["V"]))
assert got == want, (got, want)
out = pd.read_csv("wb_undated.csv", dtype={0: str})
assert out.iloc[:, 0].str.strip().tolist() == quarters, out
for name in ("A", "B"):
    assert out[name].tolist() == undated[name].tolist(), (out, undated)
CHECK
echo "1 passed, 0 failed"
