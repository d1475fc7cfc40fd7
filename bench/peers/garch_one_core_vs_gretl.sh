#!/usr/bin/env bash
# GARCH(1,1) with a constant mean: zoltv9_pro's GARCH against gretl's
# `garch 1 1 ; r const` on the same simulated returns read from a CSV file,
# at 10^4, 10^5 and 10^6 entries (SIZES overrides). Whole processes, both
# pinned to one core (CORE, default 0) and run in turn, RUNS rounds
# (default 5): the medians of their CPU seconds and their ratio, with the
# median wall seconds of the same programs on every core beside them.
# Checks that both reached the same optimum: the log likelihoods agree to
# 1e-6 of their size (the presamples differ: gretl takes the mean square
# of the residuals at each trial's mean, GARCH fixes it before the
# search). The goal: at most 0.5 of gretl's time on one core. Installs
# gretl when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl
need_python python3-numpy
SIZES="${SIZES:-10000 100000 1000000}"
CORES="${CORE:-0}"
absolute_zolt
cd "$work"

show_load
for rows in $SIZES; do
  "$PY" - "$rows" <<'PY'
import sys
import numpy as np
n = int(sys.argv[1])
rng = np.random.default_rng(23)
z = rng.standard_normal(n + 100)
r = np.empty(n + 100)
h, u = 0.2 / 0.05, 0.0
for t in range(n + 100):
    h = 0.2 + 0.1 * u * u + 0.85 * h
    u = np.sqrt(h) * z[t]
    r[t] = 0.05 + u
np.savetxt("garch.csv", r[100:], header="r", comments="", fmt="%.10g")
PY
  printf 'ALLOCATE %s\nOPEN DATA garch.csv\nDATA(FORMAT=CDF,ORG=COL) 1 %s r\nGARCH(NOPRINT) / r\n%s\n' "$rows" "$rows" \
    'DISPLAY *.######## %LOGL' > zgarch.zpf
  printf 'open "%s/garch.csv" --quiet\ngarch 1 1 ; r const --quiet\nprintf "%%.8f\\n", $lnl\n' "$work" > ggarch.inp
  one_core_and_every_core "'$ZOLT' -RUN zgarch.zpf" "gretlcli -b ggarch.inp"
  lz=$(grep -E '^ *-?[0-9]' zgarch.out | tail -n 1 | xargs)
  lg=$(gretlcli -b ggarch.inp | grep -E '^-?[0-9]' | tail -n 1)
  same=$(echo "d = $lz - ($lg); if (d < 0) d = -d; s = $lg; if (s < 0) s = -s; d <= 0.000001 * s" | bc -l)
  [ "$same" = 1 ] || { echo "GARCH at $rows: log likelihoods differ: zoltv9_pro $lz, gretl $lg" >&2; exit 1; }
  printf 'GARCH(1,1), %s entries: log L zoltv9_pro %s, gretl %s;' \
    "$rows" "$lz" "$lg"
  one_core_and_every_core_ratios
  rm -f garch.csv
done
show_load
