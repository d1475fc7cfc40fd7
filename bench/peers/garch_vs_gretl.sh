#!/usr/bin/env bash
# GARCH(1,1) with a constant mean on 10^4 simulated returns read from a CSV
# file: zoltv9_pro's GARCH against gretl's `garch 1 1 ; r const` on the
# same file, whole process, several times in turn; prints both log
# likelihoods, the median times and their ratio. Then the time of a BEKK
# model of 3 series x 2000 entries beside it. Installs gretl when missing.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_gretl
need_python python3-numpy

"$PY" - "$work" <<'PY'
import sys, numpy as np
d = sys.argv[1]
rng = np.random.default_rng(17)
n = 10000
r = np.empty(n); h = 0.2 / (1 - 0.1 - 0.85); u = 0.0
for t in range(n):
    h = 0.2 + 0.1 * u * u + 0.85 * h
    u = np.sqrt(h) * rng.standard_normal()
    r[t] = 0.05 + u
open(d + '/r.csv', 'w').write('r\n' + '\n'.join(repr(v) for v in r) + '\n')
# Three series with a common BEKK(1,1) structure.
C = np.array([[0.3, 0, 0], [0.1, 0.25, 0], [0.05, 0.05, 0.2]])
A = np.diag([0.3, 0.25, 0.2]); B = np.diag([0.9, 0.92, 0.93])
H = np.eye(3); e = np.zeros(3); rows = []
for t in range(2000):
    H = C @ C.T + A.T @ np.outer(e, e) @ A + B.T @ H @ B
    e = np.linalg.cholesky(H) @ rng.standard_normal(3)
    rows.append(e)
open(d + '/x.csv', 'w').write('x1,x2,x3\n' + '\n'.join(','.join(repr(v) for v in row) for row in rows) + '\n')
PY
cat > "$work/garch.zpf" <<ZPF
ALLOCATE 10000
OPEN DATA $work/r.csv
DATA(FORMAT=CDF,ORG=COL) 1 10000 r
GARCH(NOPRINT) / r
DISPLAY *.######## %LOGL
ZPF
cat > "$work/garch.inp" <<INP
open $work/r.csv --quiet
garch 1 1 ; r const --quiet
printf "%.8f\n", \$lnl
INP
cat > "$work/bekk.zpf" <<ZPF
ALLOCATE 2000
OPEN DATA $work/x.csv
DATA(FORMAT=CDF,ORG=COL) 1 2000 x1 x2 x3
GARCH(NOPRINT,MV=BEKK) / x1 x2 x3
DISPLAY *.######## %LOGL %ITERS
ZPF


: > "$work/z"; : > "$work/g"; : > "$work/b"
for _ in $(seq "$RUNS"); do
  seconds "$ZOLT" -RUN "$work/garch.zpf" >> "$work/z"
  seconds gretlcli -b "$work/garch.inp" >> "$work/g"
done
for _ in $(seq 3); do seconds "$ZOLT" -RUN "$work/bekk.zpf" >> "$work/b"; done
echo "log likelihood (the presamples differ, so the optima differ slightly):"
echo "  zoltv9_pro $(tail -n 1 "$work/garch.out")"
echo "  gretl      $(gretlcli -b "$work/garch.inp" | grep -E '^-?[0-9]' | tail -n 1)"
z=$(median < "$work/z"); g=$(median < "$work/g"); b=$(median < "$work/b")
printf 'GARCH(1,1) over 10^4 entries, whole process: zoltv9_pro %.3f s, gretl %.3f s, ratio %.2f\n' "$z" "$g" \
  "$(echo "$z / $g" | bc -l)"
printf 'BEKK(1,1), 3 series x 2000 entries, whole process: zoltv9_pro %.3f s (log likelihood, iterations: %s)\n' \
  "$b" "$(tail -n 1 "$work/bekk.out")"
