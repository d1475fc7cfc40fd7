#!/usr/bin/env bash
# 1,000,000 new keys added to a HASH[REAL] (COMPUTE H(key) = x) in a compiled
# loop, run whole-process by zoltv9_pro several times; prints the median
# time, the median of the same loop building the keys without the HASH,
# and their difference. The goal is under 1 s for the whole run. Not run
# by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS="${RUNS:-5}"
N="${N:-1000000}"
ZOLT="${ZOLT:-build/zoltv9_pro}"
[ -x "$ZOLT" ] || ZOLT_TARGETS=zoltv9_pro ./scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/insert.zpf" <<ZPF
DECLARE HASH[REAL] H
DECLARE STRING key
DO i=1,$N
  COMPUTE key = %STRING(i)
  COMPUTE H(key) = FLOAT(i)
END DO
DISPLAY "first and last:" H("1") H("$N")
ZPF
cat > "$work/keys.zpf" <<ZPF
DECLARE STRING key
DO i=1,$N
  COMPUTE key = %STRING(i)
  COMPUTE x = FLOAT(i)
END DO
DISPLAY key
ZPF

. bench/peers/timing.sh

: > "$work/h"; : > "$work/k"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/insert.zpf" >> "$work/h"
  seconds "$ZOLT" -RUN "$work/keys.zpf" >> "$work/k"
done
grep '^first and last:' "$work/insert.out"
h=$(median < "$work/h"); k=$(median < "$work/k")
printf '%s HASH insertions, whole process: %.3f s (goal 1.000 s)\n' "$N" "$h"
printf 'the same loop without the HASH: %.3f s; the insertions alone: %.3f s\n' "$k" "$(echo "$h - $k" | bc -l)"
