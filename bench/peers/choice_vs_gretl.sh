#!/usr/bin/env bash
# Probit, logit, Tobit and Poisson on 10^5 observations x 10 regressors
# (a constant and nine normal variables) read from one CSV file:
# zoltv9_pro's PRB, LGT, LDV(CENSOR=LOWER) and DDV(TYPE=COUNT) against
# gretl's probit, logit, tobit and poisson on the same file, whole process,
# several times in turn; prints both log likelihoods, the median times and
# their ratios. Installs gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl
need_python python3-numpy

"$PY" - "$work" <<'PY'
import sys, numpy as np
d = sys.argv[1]
rng = np.random.default_rng(44)
n = 100000
X = rng.standard_normal((n, 9))
b = np.linspace(-0.4, 0.4, 9)
z = 0.2 + X @ b + rng.standard_normal(n)
yb = (z > 0).astype(int)
yt = np.maximum(z, 0.0)
yc = rng.poisson(np.exp(0.1 + X @ (b / 2)))
cols = ['x%d' % (j + 1) for j in range(9)] + ['yb', 'yt', 'yc']
with open(d + '/d.csv', 'w') as f:
    f.write(','.join(cols) + '\n')
    for r in range(n):
        f.write(','.join(repr(float(v)) for v in X[r]) + ',%d,%r,%d\n' % (yb[r], float(yt[r]), yc[r]))
PY
card='# CONSTANT x1 x2 x3 x4 x5 x6 x7 x8 x9'
load="ALLOCATE 100000
OPEN DATA $work/d.csv
DATA(FORMAT=CDF,ORG=COL) 1 100000 x1 x2 x3 x4 x5 x6 x7 x8 x9 yb yt yc"
regs='const x1 x2 x3 x4 x5 x6 x7 x8 x9'
write_pair() {  # name, zolt instruction line, gretl command
  printf '%s\n%s\n%s\nDISPLAY *.#### %%LOGL\n' "$load" "$2" "$card" > "$work/$1.zpf"
  printf 'open %s/d.csv --quiet\n%s --quiet\nprintf "%%.4f\\n", $lnl\n' "$work" "$3" > "$work/$1.inp"
}
write_pair probit "PRB(NOPRINT) yb" "probit yb $regs"
write_pair logit "LGT(NOPRINT) yb" "logit yb $regs"
write_pair tobit "LDV(CENSOR=LOWER,LOWER=0.0,NOPRINT) yt" "tobit yt $regs"
write_pair poisson "DDV(TYPE=COUNT,NOPRINT) yc" "poisson yc $regs"
# Reading the file alone, for reference.
printf '%s\n' "$load" > "$work/read.zpf"
printf 'open %s/d.csv --quiet\n' "$work" > "$work/read.inp"

for m in read probit logit tobit poisson; do
  : > "$work/$m.z"; : > "$work/$m.g"
  for _ in $(seq "$RUNS"); do
    seconds "$ZOLT" -RUN "$work/$m.zpf" >> "$work/$m.z"
    seconds gretlcli -b "$work/$m.inp" >> "$work/$m.g"
  done
  z=$(median < "$work/$m.z"); g=$(median < "$work/$m.g")
  if [ "$m" != read ]; then
    printf '%-8s log L: zoltv9_pro %s, gretl %s\n' "$m" "$(tail -n 1 "$work/$m.out" | tr -d ' ')" \
      "$(gretlcli -b "$work/$m.inp" | grep -E '^-?[0-9]' | tail -n 1)"
  fi
  printf '%-8s 10^5 x 10, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$m" "$z" "$g" \
    "$(echo "$z / $g" | bc -l)"
done
