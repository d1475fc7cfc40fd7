#!/usr/bin/env bash
# The OECD download of one 30 MB country reply (2,000 monthly series of
# 600 months, tests/support/oecd_replies.py --bench) served on 127.0.0.1:
# the test driver fetches, parses, chooses, sorts and writes the series to
# the country and collection files (the other 61 requests get 404s),
# beside python3's json.load of the same reply. Whole process, several
# runs in turn; prints the medians, their ratio and each one's peak
# resident memory against the reply's size. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
DRIVER="${DRIVER:-build/oecd_download}"
build_when_missing "$DRIVER"
reply="$work/root/sdmx-json/data/MEI/USA...Q+M+A/all"
mkdir -p "$(dirname "$reply")" "$work/out" "$work/config/Quenmark"
"$PY" tests/support/oecd_replies.py --bench "$reply"
"$PY" tests/support/loopback_server.py "$work/root" "$work/requests" --lifetime 3600 > "$work/port" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/port" ]; do sleep 0.1; done
printf '[Software\\Quenmark\\ZOLT]\nURLOECD=http://127.0.0.1:%s\n' "$(head -n 1 "$work/port")" \
  > "$work/config/Quenmark/ZOLT.ini"
export XDG_CONFIG_HOME="$work/config"
load='import json, sys; json.load(open(sys.argv[1]))'
: > "$work/d"; : > "$work/p"
for _ in $(seq "$RUNS"); do
  seconds "$DRIVER" "$work/out" >> "$work/d"
  seconds "$PY" -c "$load" "$reply" >> "$work/p"
done
"$PY" - "$work/out/usaoecd.zol" "$work/out/allcountries.zol" <<'PY'
import struct, sys
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        print('%s: %d series' % (path.split('/')[-1], struct.unpack_from('<i', f.read(256), 6)[0]))
PY
d=$(median < "$work/d"); p=$(median < "$work/p")
bytes=$(stat -c %s "$reply")
dk=$(peak_kb "$DRIVER" "$work/out"); pk=$(peak_kb "$PY" -c "$load" "$reply")
printf 'reply %.1f MB; download of it %.3f s, python3 json.load %.3f s, ratio %.2f\n' \
  "$(echo "$bytes / 1000000" | bc -l)" "$d" "$p" "$(echo "$d / $p" | bc -l)"
printf 'peak memory: download %d KiB (%.1f x the reply), python3 %d KiB (%.1f x)\n' \
  "$dk" "$(echo "$dk * 1024 / $bytes" | bc -l)" "$pk" "$(echo "$pk * 1024 / $bytes" | bc -l)"
