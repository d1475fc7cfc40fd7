#!/usr/bin/env bash
# DATA(FORMAT=CDF) by this build and by another build of zoltv9_pro
# (ZOLT_BEFORE, say main's), whole process, several runs in turn, on the
# two delimited files the read is tuned for:
#  - long: 10^6 rows of a minute stamp and six numbers "%.6f" (80 MB);
#  - wide: 3 rows under 300,000 headings C0 ... C299999 (8.5 MB).
# Prints the medians of wall and processor seconds (user and system; on a
# busy machine the steadier of the two) and the ratio this build / the
# other. CORES (default all) pins the runs. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/peers/timing.sh
peer_setup 7
: "${ZOLT_BEFORE:?name another build of zoltv9_pro in ZOLT_BEFORE}"
need_python python3-numpy
CORES="${CORES:-0-$(($(nproc) - 1))}"

"$PY" - "$work" <<'PY'
import sys
import numpy as np
work = sys.argv[1]
rng = np.random.default_rng(4)
n = 1_000_000
x = rng.normal(100.0, 10.0, size=(n, 6))
stamps = np.datetime_as_string(np.datetime64("2000-01-01T00:00") + np.arange(n).astype("timedelta64[m]"), unit="m")
with open(work + "/long.csv", "w") as f:
    f.write("date,a,b,c,d,e,f\n")
    for i in range(0, n, 100_000):
        f.write("".join(f"{s.replace('T', ' ')},{r[0]:.6f},{r[1]:.6f},{r[2]:.6f},{r[3]:.6f},{r[4]:.6f},{r[5]:.6f}\n"
                        for s, r in zip(stamps[i:i + 100_000], x[i:i + 100_000])))
w = 300_000
with open(work + "/wide.csv", "w") as f:
    f.write(",".join("C%d" % j for j in range(w)) + "\n")
    for r in range(3):
        f.write(",".join(str(w * r + j) for j in range(w)) + "\n")
PY

cat > "$work/long.zpf" <<ZPF
OPEN DATA $work/long.csv
DATA(FORMAT=CDF,ORG=COL) 1 1000000 A B C D E F
DISPLAY "sum" A(1)+F(1000000)
ZPF
cat > "$work/wide.zpf" <<ZPF
ALLOCATE 3
OPEN DATA $work/wide.csv
DATA(FORMAT=CDF,ORG=COL)
DISPLAY "wide" *.# C299999(3)
ZPF

for case in long wide; do
  # Both builds must read the same numbers.
  "$ZOLT" -RUN "$work/$case.zpf" >/dev/null 2>&1 || true
  mv "$work/$case.out" "$work/$case.now.out"
  "$ZOLT_BEFORE" -RUN "$work/$case.zpf" >/dev/null 2>&1 || true
  cmp -s "$work/$case.now.out" "$work/$case.out" || { diff "$work/$case.now.out" "$work/$case.out" >&2; exit 1; }
  tail -n 1 "$work/$case.out"
  : > "$work/now"; : > "$work/then"
  for _ in $(seq "$RUNS"); do
    pinned_run "$work/now" "$ZOLT" -RUN "$work/$case.zpf"
    pinned_run "$work/then" "$ZOLT_BEFORE" -RUN "$work/$case.zpf"
  done
  for k in 1 2; do
    now=$(median_column "$work/now" $k); then=$(median_column "$work/then" $k)
    printf '%s, %s: this build %.3f s, the other %.3f s, ratio %s\n' "$case" "$([ $k = 1 ] && echo wall || echo cpu)" \
      "$now" "$then" "$(ratio "$now" "$then")"
  done
done
