#!/usr/bin/env bash
# 100,000 appends to a LIST stored back into itself (COMPUTE L = L + x) in a
# compiled loop, run whole-process by zoltv9_pro several times; prints the
# median time, the median of a program with the list and no loop, and the
# difference against the goal of 0.1 s. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS="${RUNS:-7}"
N="${N:-100000}"
ZOLT="${ZOLT:-build/zoltv9_pro}"
[ -x "$ZOLT" ] || ZOLT_TARGETS=zoltv9_pro ./scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/append.zpf" <<ZPF
DECLARE LIST[REAL] L
DO i=1,$N
  COMPUTE L = L + FLOAT(i)
END DO
DISPLAY %ROWS(%VEC(L)) L($N)
ZPF
printf 'DECLARE LIST[REAL] L\nDISPLAY 0\n' > "$work/none.zpf"

. bench/peers/timing.sh

: > "$work/a"; : > "$work/n"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/append.zpf" >> "$work/a"
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/n"
done
tail -n 1 "$work/append.out"
a=$(median < "$work/a"); n=$(median < "$work/n")
printf '%s appends, whole process: %.3f s; start-up and no loop: %.3f s\n' "$N" "$a" "$n"
printf 'the appends alone: %.3f s (goal 0.100 s)\n' "$(echo "$a - $n" | bc -l)"
