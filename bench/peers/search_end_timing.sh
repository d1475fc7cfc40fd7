#!/usr/bin/env bash
# What the end of a search costs: MAXIMIZE by BFGS (whose end takes central
# differences and a Newton step on the Hessian at the estimates) and DDV's
# ordered and multinomial logit (whose outer-product steps end in Newton
# steps on the exact Hessian), each on 10^5 drawn entries; GARCH(1,1) by
# BFGS and by BHHH on 10^4 returns, BOXJENK's exact likelihood of a
# seasonal MA model (Gauss-Newton, ended by Newton steps) on 10^4 entries
# and DLM's local level by BFGS on 2,000; run by two
# builds in turn: ZOLT_BEFORE (a build without those ends, required) and
# ZOLT (default build/zoltv9_pro). Whole processes pinned to the cores in
# CORES (default 1) by taskset, RUNS rounds (default 7) with each program
# run by both builds in each round; prints the median wall and CPU seconds
# of each, their ratios (after / before; on a loaded machine the CPU times
# are the steadier), and each build's iterations and log likelihood. The
# goal: the ends add at most 20%. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
CORES="${CORES:-1}"
BEFORE="${ZOLT_BEFORE:?ZOLT_BEFORE must name the build to compare with}"
need_python python3-numpy

"$PY" - "$work" <<'PY'
import math, random, sys
import numpy as np
d = sys.argv[1]
# nonlinear_vs_gretl.sh's data: z = 2 + 0.5 x + N(0, 1.5^2).
random.seed(7)
with open(d + '/nl.csv', 'w') as f:
    f.write('x,y,z\n')
    for _ in range(100000):
        x = random.uniform(0.0, 5.0)
        y = 1.0 + 3.0 * math.exp(-0.8 * x) + random.gauss(0.0, 0.2)
        z = 2.0 + 0.5 * x + random.gauss(0.0, 1.5)
        f.write('%r,%r,%r\n' % (x, y, z))
rng = np.random.default_rng(12)
n = 100000
g = rng.gamma(25.0, 1.0 / 0.35, n)
X = rng.standard_normal((n, 4))
t = X @ np.array([0.5, -0.4, 0.3, 0.2]) + rng.logistic(size=n)
yo = np.searchsorted([-1.5, -0.3, 0.6, 1.8], t).astype(float)
U = np.column_stack([np.zeros(n)] + [0.2 * j + X @ rng.normal(0, 0.4, 4) for j in range(1, 4)]) + rng.gumbel(size=(n, 4))
ym = U.argmax(1).astype(float)
np.savetxt(d + '/choice.csv', np.column_stack([X, yo, ym, g]), delimiter=',', header='x1,x2,x3,x4,yo,ym,g',
           comments='', fmt='%.17g')
# garch_vs_gretl.sh's returns; an MA(1) x seasonal MA(1) of span 12; a
# local level.
rng = np.random.default_rng(17)
n = 10000
r = np.empty(n); h = 0.2 / (1 - 0.1 - 0.85); u = 0.0
for t in range(n):
    h = 0.2 + 0.1 * u * u + 0.85 * h
    u = np.sqrt(h) * rng.standard_normal()
    r[t] = 0.05 + u
e = rng.standard_normal(n + 13)
w = e[13:] - 0.4 * e[12:-1] - 0.6 * e[1:-12] + 0.24 * e[:-13]
level = np.cumsum(0.3 * rng.standard_normal(n))
np.savetxt(d + '/ts.csv', np.column_stack([r, w, level + rng.standard_normal(n)]), delimiter=',',
           header='r,w,y', comments='', fmt='%.17g')
PY

nl="ALLOCATE 100000
OPEN DATA $work/nl.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 x y z"
choice="ALLOCATE 100000
OPEN DATA $work/choice.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 x1 x2 x3 x4 yo ym g"
printf '%s\nNONLIN a0 a1 s2\nCOMPUTE a0 = 0.0, a1 = 0.0, s2 = 1.0\n%s\n%s\nDISPLAY %%ITERS *.###### %%LOGL\n' "$nl" \
  'FRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(z - a0 - a1*x)^2/s2' 'MAXIMIZE(METHOD=BFGS,NOPRINT) logl' > "$work/normal.zpf"
printf '%s\nNONLIN a b\nCOMPUTE a = 1.0, b = 1.0\n%s\n%s\nDISPLAY %%ITERS *.###### %%LOGL\n' "$choice" \
  'FRML gl = a*LOG(b) - %LNGAMMA(a) + (a-1)*LOG(g) - b*g' 'MAXIMIZE(METHOD=BFGS,NOPRINT) gl' > "$work/gamma.zpf"
printf '%s\nDDV(TYPE=ORDERED,DIST=LOGIT,NOPRINT) yo\n# x1 x2 x3 x4\nDISPLAY %%ITERS *.###### %%LOGL\n' "$choice" \
  > "$work/ordered.zpf"
printf '%s\nDDV(TYPE=MULTINOMIAL,NOPRINT) ym\n# CONSTANT x1 x2 x3 x4\nDISPLAY %%ITERS *.###### %%LOGL\n' "$choice" \
  > "$work/multinomial.zpf"
printf '%s\n' "$choice" > "$work/read.zpf"
ts="ALLOCATE 10000
OPEN DATA $work/ts.csv
DATA(FORMAT=CDF,ORG=COL) 1 10000 r w y"
printf '%s\nGARCH(NOPRINT) / r\nDISPLAY %%ITERS *.###### %%LOGL\n' "$ts" > "$work/garch.zpf"
printf '%s\nGARCH(NOPRINT,METHOD=BHHH) / r\nDISPLAY %%ITERS *.###### %%LOGL\n' "$ts" > "$work/garch_bhhh.zpf"
printf '%s\nBOXJENK(NOPRINT,MAXL,MA=1,SMA=1,SPAN=12) w\nDISPLAY %%ITERS *.###### %%LOGL\n' "$ts" > "$work/boxjenk.zpf"
printf '%s\nNONLIN sw sv\nCOMPUTE sw = 0.1, sv = 1.0\n%s\nDISPLAY %%ITERS *.###### %%LOGL\n' "$ts" \
  'DLM(A=1.0,C=1.0,Y=y,SW=sw,SV=sv,PRESAMPLE=DIFFUSE,METHOD=BFGS,NOPRINT) 1 2000' > "$work/dlm.zpf"

programs="read normal gamma ordered multinomial garch garch_bhhh boxjenk dlm"
runs=()
for p in $programs; do
  runs+=("$work/$p.before" "'$BEFORE' -RUN '$work/$p.zpf'" "$work/$p.after" "'$ZOLT' -RUN '$work/$p.zpf'")
done
pinned_in_turn "${runs[@]}"
echo "Pinned to cores $CORES, $RUNS rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for p in $programs; do
  wb=$(median_column "$work/$p.before" 1); wa=$(median_column "$work/$p.after" 1)
  cb=$(median_column "$work/$p.before" 2); ca=$(median_column "$work/$p.after" 2)
  printf '%-12s wall %6.2f s -> %6.2f s (%s), CPU %6.2f s -> %6.2f s (%s)\n' "$p" "$wb" "$wa" "$(ratio "$wa" "$wb")" \
    "$cb" "$ca" "$(ratio "$ca" "$cb")"
  if [ "$p" != read ]; then
    "$BEFORE" -RUN "$work/$p.zpf" >/dev/null 2>&1; before=$(tail -n 1 "$work/$p.out")
    "$ZOLT" -RUN "$work/$p.zpf" >/dev/null 2>&1; after=$(tail -n 1 "$work/$p.out")
    printf '%-12s iterations and log L: before %s; after %s\n' '' "$before" "$after"
  fi
done
