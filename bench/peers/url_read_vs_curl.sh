#!/usr/bin/env bash
# Web pages from the test server on 127.0.0.1 (tests/support/loopback_server.py),
# whole process, several runs in turn; prints the medians:
#  - a 100 MB page opened on a unit (OPEN(IMMEDIATE) fetches it whole) beside
#    curl -s -o /dev/null of the same page, and their ratio;
#  - DATA(FORMAT=FRED) of a daily series of 15,000 observations, beside the
#    empty program.
# Nothing but the loopback address is contacted. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 7
command -v curl >/dev/null || apt_install curl

mkdir -p "$work/root/fred" "$work/config/Quenmark"
"$PY" - "$work/root/fred" <<'PY'
import datetime, sys
folder = sys.argv[1]
day, days = datetime.date(1970, 1, 1), []
while len(days) < 15000:
    if day.weekday() < 5:
        days.append(day)
    day += datetime.timedelta(days=1)
with open(folder + '/DSER.series.xml', 'w') as f:
    f.write('<?xml version="1.0" encoding="utf-8" ?>\n<seriess>\n'
            '  <series id="DSER" title="Daily series" observation_start="%s" observation_end="%s" '
            'frequency="Daily" frequency_short="D" units="Percent"/>\n</seriess>\n' % (days[0], days[-1]))
with open(folder + '/DSER.observations.xml', 'w') as f:
    f.write('<?xml version="1.0" encoding="utf-8" ?>\n<observations count="15000">\n')
    for i, d in enumerate(days):
        f.write('  <observation realtime_start="2024-01-05" realtime_end="2024-01-05" date="%s" value="%.2f"/>\n'
                % (d, 5 + (i % 97) / 10))
    f.write('</observations>\n')
PY
"$PY" tests/support/loopback_server.py "$work/root" "$work/requests.log" --fred-key benchkey --lifetime 600 \
  > "$work/port" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/port")
base="http://127.0.0.1:$port"
printf '[Software\\Quenmark\\ZOLT]\nFRED=benchkey\nURLFRED=%s\n' "$base" > "$work/config/Quenmark/ZOLT.ini"
export XDG_CONFIG_HOME="$work/config"

page="$base/bytes/100000000"
printf 'OPEN(IMMEDIATE) DATA %s\n' "$page" > "$work/page.zpf"
printf 'ALLOCATE 15000\nDATA(FORMAT=FRED) 1 15000 DSER\nDISPLAY "last" DSER(15000)\n' > "$work/fred.zpf"
printf 'DISPLAY "none" 1\n' > "$work/none.zpf"

: > "$work/z"; : > "$work/c"; : > "$work/f"; : > "$work/n"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/page.zpf" >> "$work/z"
  seconds curl -s -o /dev/null "$page" >> "$work/c"
  seconds "$ZOLT" -RUN "$work/fred.zpf" >> "$work/f"
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/n"
done
grep -E '##|last' "$work/page.out" "$work/fred.out" | head -n 4 || true
z=$(median < "$work/z"); c=$(median < "$work/c"); f=$(median < "$work/f"); n=$(median < "$work/n")
printf '100 MB page through a unit: zoltv9_pro %.3f s, curl %.3f s, ratio %.2f\n' "$z" "$c" "$(echo "$z / $c" | bc -l)"
printf 'FRED daily series of 15,000 observations, whole process: %.1f ms (empty program %.1f ms)\n' \
  "$(echo "$f * 1000" | bc -l)" "$(echo "$n * 1000" | bc -l)"
