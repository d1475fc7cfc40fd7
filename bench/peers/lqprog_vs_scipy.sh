#!/usr/bin/env bash
# A dense linear program of 200 variables and 200 less-or-equal rows
# (A uniform on (0, 1), b on (50, 100), costs on (-1.5, -0.5)), the same
# numbers for both: zoltv9_pro's LQPROG (the arrays written into the
# program) against scipy.optimize.linprog(method="highs"), whole process,
# several runs in turn; prints the minima, the median times and their
# ratio. Installs scipy when missing. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
need_python python3-scipy
"$PY" - "$work" <<'PY'
import sys
import numpy as np
work = sys.argv[1]
rs = np.random.RandomState(228)
n = m = 200
A = rs.uniform(0.0, 1.0, (m, n))
b = rs.uniform(50.0, 100.0, m)
c = -rs.uniform(0.5, 1.5, n)
np.savez(work + '/lp.npz', A=A, b=b, c=c)
def lit(M):
    return '||' + '|'.join(','.join(repr(float(v)) for v in row) for row in np.atleast_2d(M)) + '||'
with open(work + '/lp.zpf', 'w') as f:
    f.write('DECLARE VECTOR x\nDECLARE RECTANGULAR a\nCOMPUTE a = %s\n' % lit(A))
    f.write('LQPROG(NOPRINT) x %s a %s\nDISPLAY *.########## %%FUNCVAL %%CONVERGED\n' % (lit(c), lit(b)))
with open(work + '/lp.py', 'w') as f:
    f.write('import numpy as np\nfrom scipy.optimize import linprog\n'
            'd = np.load("lp.npz")\nr = linprog(d["c"], A_ub=d["A"], b_ub=d["b"], method="highs")\n'
            'print("%.10f" % r.fun)\n')
PY
cd "$work"
: > z; : > p
for _ in $(seq "$RUNS"); do
  seconds "$OLDPWD/$ZOLT" -RUN lp.zpf >> z
  seconds "$PY" lp.py >> p
done
echo "minimum: zoltv9_pro $(tail -n 1 lp.out | awk '{print $1}'), scipy $("$PY" lp.py)"
z=$(median < z); p=$(median < p)
printf 'LP 200 x 200, whole process: zoltv9_pro %.3f s, scipy linprog (HiGHS) %.3f s, ratio %.3f\n' \
  "$z" "$p" "$(echo "$z / $p" | bc -l)"
