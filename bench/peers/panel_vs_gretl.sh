#!/usr/bin/env bash
# Panel regressions on a balanced panel of 1,000 individuals x 50 periods
# with five regressors (drawn once by numpy with a fixed seed and written
# as CSV): PREGRESS fixed effects and random effects (Swamy-Arora
# components) against gretl's `panel` and `panel --random-effects` on the
# same file, whole process, several runs in turn; prints the medians and
# their ratios. Then PSTATS(EFFECTS=BOTH) on an unbalanced 200 x 20 panel
# (the exact two-way analysis): whole process less a run that only reads
# the data. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl
need_python python3-numpy

"$PY" - "$work" <<'PY'
import sys
import numpy as np
work = sys.argv[1]
rs = np.random.RandomState(20261213)
n, T, k = 1000, 50, 5
X = rs.normal(size=(n * T, k))
u = np.repeat(rs.normal(size=n), T)
y = 1 + X @ np.arange(1, k + 1) / 10 + u + rs.normal(size=n * T)
np.savetxt(f"{work}/panel.csv", np.column_stack([y, X]), delimiter=",", fmt="%.17g",
           header="y,x1,x2,x3,x4,x5", comments="")
# 200 x 20 with a tenth of the entries missing.
z = rs.normal(size=4000) + np.repeat(rs.normal(size=200), 20) + np.tile(rs.normal(size=20), 200)
z[rs.uniform(size=4000) < 0.1] = np.nan
np.savetxt(f"{work}/unbalanced.csv", z, fmt="%.17g", header="z", comments="")
PY
sed -i 's/^nan$/NA/' "$work/unbalanced.csv"

load='CALENDAR(PANELOBS=50)
ALLOCATE 1000//50
OPEN DATA panel.csv
DATA(FORMAT=CDF,ORG=COL) 1//1 1000//50 y x1 x2 x3 x4 x5
CLOSE DATA'
card='# constant x1 x2 x3 x4 x5'
printf '%s\nPREGRESS(METHOD=FIXED) y\n%s\n' "$load" "$card" > "$work/fe.zpf"
printf '%s\nPREGRESS(METHOD=RANDOM,VCOMP=SA) y\n%s\n' "$load" "$card" > "$work/re.zpf"
printf '%s\n' "$load" > "$work/read.zpf"
for m in fe re; do
  {
    echo "open $work/panel.csv --quiet"
    echo 'setobs 50 1:1 --stacked-time-series'
    if [ "$m" = fe ]; then echo 'panel y const x1 x2 x3 x4 x5'; else echo 'panel y const x1 x2 x3 x4 x5 --random-effects'; fi
  } > "$work/$m.inp"
done
{
  echo 'CALENDAR(PANELOBS=20)'
  echo 'ALLOCATE 200//20'
  echo 'OPEN DATA unbalanced.csv'
  echo 'DATA(FORMAT=CDF,ORG=COL) 1//1 200//20 z'
  echo 'CLOSE DATA'
} > "$work/uread.zpf"
{ cat "$work/uread.zpf"; echo 'PSTATS(EFFECTS=BOTH,TEST) z'; } > "$work/pstats.zpf"

cd "$work"
for f in zfe gfe zre gre zr zp zu; do : > "$f"; done
for _ in $(seq "$RUNS"); do
  seconds "$OLDPWD/$ZOLT" -RUN fe.zpf >> zfe
  seconds gretlcli -b fe.inp >> gfe
  seconds "$OLDPWD/$ZOLT" -RUN re.zpf >> zre
  seconds gretlcli -b re.inp >> gre
  seconds "$OLDPWD/$ZOLT" -RUN read.zpf >> zr
  seconds "$OLDPWD/$ZOLT" -RUN pstats.zpf >> zp
  seconds "$OLDPWD/$ZOLT" -RUN uread.zpf >> zu
done
grep -A7 'Variable' fe.out | tail -n 5
grep -A7 'Variable' re.out | tail -n 6
zfe=$(median < zfe); gfe=$(median < gfe); zre=$(median < zre); gre=$(median < gre); zr=$(median < zr)
printf 'fixed effects, 1000 x 50 x 5, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' \
  "$zfe" "$gfe" "$(echo "$zfe / $gfe" | bc -l)"
printf 'random effects (SA), whole process:           zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' \
  "$zre" "$gre" "$(echo "$zre / $gre" | bc -l)"
printf 'of which reading the CSV: %.3f s\n' "$zr"
printf 'PSTATS(EFFECTS=BOTH), unbalanced 200 x 20: %.3f s (whole process %.3f s)\n' \
  "$(echo "$(median < zp) - $(median < zu)" | bc -l)" "$(median < zp)"
