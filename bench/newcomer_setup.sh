#!/usr/bin/env bash
# What a newcomer waits for, cold: from a fresh clone of COMMIT (default
# HEAD) with the compiler cache off, on two cores, `./run.sh
# examples/first.zpf`, then `CI=true ./test.sh` in a second clone and
# `./test.sh` in a third. Prints each run's wall time, CPU time and the
# load average before and after (other work on the machine slows the wall
# time; the CPU time much less). Then the start-up of the batch program
# (an empty program file, RUNS runs in turn, median) of this build and,
# with ZOLT_BEFORE naming another build of zoltv9_pro, of that one and the
# ratio. Needs about 10 GB free; the clones are removed. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
commit="${1:-HEAD}"
RUNS="${RUNS:-21}"
cores="${ZOLT_CORES:-0,1}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zolt-newcomer.XXXXXX")
trap 'rm -rf "$work"' EXIT

# timed NAME DIR COMMAND...: runs COMMAND in DIR on the chosen cores and
# prints one line of figures; its output goes to $work/NAME.log.
timed() {
  local name=$1 dir=$2
  shift 2
  local before after
  before=$(cut -d' ' -f1 /proc/loadavg)
  (cd "$dir" && env CCACHE_DISABLE=1 ZOLT_JOBS=2 /usr/bin/time -f "%e %U %S" -o "$work/$name.time" \
    taskset -c "$cores" "$@" >"$work/$name.log" 2>&1) || { echo "$name failed: see below" >&2; tail -30 "$work/$name.log" >&2; exit 1; }
  after=$(cut -d' ' -f1 /proc/loadavg)
  read -r wall user sys <"$work/$name.time"
  awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v b="$before" -v a="$after" \
    'BEGIN { printf "%-22s wall %5.1f min  cpu %5.1f min  load %s -> %s\n", n, w / 60, (u + s) / 60, b, a }'
}

clone() {
  git clone -q "$root" "$work/$1"
  git -C "$work/$1" checkout -q "$commit"
}

echo "commit $(git rev-parse --short "$commit"), cores $cores"
clone run
timed "./run.sh first.zpf" "$work/run" ./run.sh examples/first.zpf
clone ci
timed "CI=true ./test.sh" "$work/ci" env CI=true ./test.sh
rm -rf "$work/ci"
clone test
timed "./test.sh" "$work/test" ./test.sh
rm -rf "$work/test"

# Start-up: the program's own time to run an empty program file.
printf '' >"$work/empty.zpf"
startup_median() {
  local zolt=$1 i t0 t1
  for ((i = 0; i < RUNS; i++)); do
    t0=$EPOCHREALTIME
    "$zolt" -RUN "$work/empty.zpf" >/dev/null 2>&1
    t1=$EPOCHREALTIME
    echo "$t0 $t1"
  done | awk '{ print ($2 - $1) * 1000 }' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
now=$(startup_median "$work/run/build/zoltv9_pro")
echo "start-up median of $RUNS: ${now} ms"
if [ -n "${ZOLT_BEFORE:-}" ]; then
  before=$(startup_median "$ZOLT_BEFORE")
  awk -v a="$now" -v b="$before" 'BEGIN { printf "before: %s ms, ratio %.3f\n", b, (b > 0 ? a / b : 0) }'
fi
