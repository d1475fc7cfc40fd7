#!/usr/bin/env bash
# THEIL over 1,000 forecast origins (4 steps each) of a 6-variable VAR(4)
# with a constant estimated on 1,000 entries: once as one pass of 1,000
# origins (EST=1000), once as 1,000 passes of one origin in a DO loop.
# Goal: under 0.2 s. No peer runs this evaluation, so the goal is absolute:
# the time is the program with the passes and the dump less the program
# with the estimate and the set-up alone (medians of several whole runs).
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 7

var_csv "$work/var.csv" 2000 1

load='ALLOCATE 2000
OPEN DATA '"$work"'/var.csv
DATA(FORMAT=CDF,ORG=COL) 1 2000 y1 y2 y3 y4 y5 y6
SYSTEM 1 TO 6
VARIABLES y1 y2 y3 y4 y5 y6
LAGS 1 TO 4
DET CONSTANT
END(SYSTEM)
ESTIMATE(NOPRINT) 5 1000'
printf '%s\nTHEIL(SET,STEPS=4,EST=1000)\n# 1 TO 6\n' "$load" > "$work/base.zpf"
printf '%s\nTHEIL(SET,STEPS=4,EST=1000)\n# 1 TO 6\nTHEIL 1001\nTHEIL(DUMP)\n' "$load" > "$work/one.zpf"
printf '%s\nTHEIL(SET,STEPS=4)\n# 1 TO 6\nDO t0 = 1001,2000\n  THEIL t0\nEND DO\nTHEIL(DUMP)\n' "$load" \
  > "$work/loop.zpf"

: > "$work/b"; : > "$work/o"; : > "$work/l"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/base.zpf" >> "$work/b"
  seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
  seconds "$ZOLT" -RUN "$work/loop.zpf" >> "$work/l"
done
b=$(median < "$work/b"); o=$(median < "$work/o"); l=$(median < "$work/l")
printf 'THEIL, 1000 origins of a 6-variable VAR(4), 4 steps (goal under 0.2 s):\n'
printf '  one pass of 1000 origins: %.3f s\n' "$(echo "$o - $b" | bc -l)"
printf '  1000 passes in a DO loop: %.3f s\n' "$(echo "$l - $b" | bc -l)"
