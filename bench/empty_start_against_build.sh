#!/usr/bin/env bash
# The start of a batch run, this build against another build of
# zoltv9_pro (ZOLT_BEFORE, say main's): an empty program (one COMPUTE)
# run RUNS times (default 31) in turn by both, whole process, pinned to
# CORE (default 2). Prints for each the median wall and processor
# milliseconds, the minor page faults (a count the machine's load does not
# move; on a virtual machine each costs some 12-16 us) and, when valgrind
# is installed, the instructions callgrind counts; then the ratios this
# build / the other. Both must write the same output. Prints the load
# average: the machine's other work moves the times. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/peers/timing.sh
peer_setup 31
: "${ZOLT_BEFORE:?name another build of zoltv9_pro in ZOLT_BEFORE}"
CORE="${CORE:-2}"
absolute_zolt
case $ZOLT_BEFORE in /*) ;; *) ZOLT_BEFORE="$PWD/$ZOLT_BEFORE" ;; esac
mkdir -p "$work/now" "$work/before"
for side in now before; do printf 'COMPUTE s = 0.0\n' > "$work/$side/e.zpf"; done
"$ZOLT" -RUN "$work/now/e.zpf"
"$ZOLT_BEFORE" -RUN "$work/before/e.zpf"
cmp -s "$work/now/e.out" "$work/before/e.out" || { echo "the two builds wrote different outputs"; exit 1; }

show_load
"$PY" - "$RUNS" "$CORE" "$ZOLT" "$work/now/e.zpf" "$ZOLT_BEFORE" "$work/before/e.zpf" <<'PY'
import os, shutil, statistics, subprocess, sys, time
runs, core = int(sys.argv[1]), int(sys.argv[2])
sides = {"this build": sys.argv[3:5], "ZOLT_BEFORE": sys.argv[5:7]}
os.sched_setaffinity(0, {core})
quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
seen = {name: [] for name in sides}
for _ in range(runs):
    for name, (exe, program) in sides.items():
        start = time.perf_counter()
        pid = os.posix_spawn(exe, [exe, "-RUN", program], os.environ, file_actions=quiet)
        usage = os.wait4(pid, 0)[2]
        seen[name].append(((time.perf_counter() - start) * 1e3, (usage.ru_utime + usage.ru_stime) * 1e3, usage.ru_minflt))
def instructions(exe, program):
    if not shutil.which("valgrind"):
        return None
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", exe, "-RUN", program],
                         capture_output=True, text=True).stderr
    return int(next(l for l in out.splitlines() if "Collected" in l).split()[-1])
medians = {}
for name, (exe, program) in sides.items():
    wall, cpu, faults = (statistics.median(column) for column in zip(*seen[name]))
    counted = instructions(exe, program)
    medians[name] = (wall, cpu, faults, counted)
    print("%-11s wall %.2f ms, cpu %.2f ms, %d faults%s" % (name, wall, cpu, faults,
          "" if counted is None else ", %.2f M instructions" % (counted / 1e6)))
now, before = medians["this build"], medians["ZOLT_BEFORE"]
print("ratios: wall %.2f, cpu %.2f, faults %.2f%s" % (now[0] / before[0], now[1] / before[1], now[2] / before[2],
      "" if now[3] is None else ", instructions %.2f" % (now[3] / before[3])))
PY
show_load
