#!/usr/bin/env bash
# 20,000 passes of COMPUTE s = %SUM(1.0 + v .^ 2.0 - v) over a VECTOR of
# 2,000 in a compiled loop, run whole-process by zoltv9_pro several times:
# each pass makes its intermediate vectors in place, so the time is that of
# the arithmetic, not of copies between storage kinds. Prints the median
# time and the median of the same program without the loop. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS="${RUNS:-7}"
N="${N:-20000}"
ZOLT="${ZOLT:-build/zoltv9_pro}"
[ -x "$ZOLT" ] || ZOLT_TARGETS=zoltv9_pro ./scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/fill.zpf" <<ZPF
DECLARE VECTOR v(2000)
DO k = 1,2000
  COMPUTE v(k) = k/2000.0
END DO
ZPF
{ cat "$work/fill.zpf"; printf 'DO i = 1,%s\n  COMPUTE s = %%SUM(1.0 + v .^ 2.0 - v)\nEND DO\nDISPLAY s\n' "$N"; } \
  > "$work/loop.zpf"
{ cat "$work/fill.zpf"; printf 'DISPLAY 0\n'; } > "$work/none.zpf"

. bench/peers/timing.sh

: > "$work/a"; : > "$work/n"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/loop.zpf" >> "$work/a"
  seconds "$ZOLT" -RUN "$work/none.zpf" >> "$work/n"
done
tail -n 1 "$work/loop.out"
a=$(median < "$work/a"); n=$(median < "$work/n")
printf '%s passes, whole process: %.3f s; start-up and no loop: %.3f s\n' "$N" "$a" "$n"
printf 'the passes alone: %.3f s\n' "$(echo "$a - $n" | bc -l)"
