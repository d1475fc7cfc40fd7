#!/usr/bin/env bash
# ./run.sh FILE.zpf [FILE ...]: installs what the build needs when it is
# missing, builds the program (showing progress on standard error), runs
# the program files in batch mode and shows each output file. The exit
# status is zoltv9_pro's.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="${ZOLT_BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
if [ $# -eq 0 ]; then
  echo "usage: ./run.sh FILE.zpf [FILE ...]" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
# Only the program and its run-time files are built (not the tests and
# benchmarks); the build's progress goes to standard error.
echo "Building zoltv9_pro in $build ..." >&2
if ! ZOLT_BUILD_DIR="$build" ZOLT_TARGETS=zoltv9_pro "$root/scripts/build.sh" >&2; then
  exit 2
fi
status=0
"$build/zoltv9_pro" -RUN "$@" || status=$?
for program in "$@"; do
  name="$(basename -- "$program")"
  case "$name" in
    *.*) output="$(dirname -- "$program")/${name%.*}.out" ;;
    *) output="$program.out" ;;
  esac
  if [ -f "$output" ]; then
    echo "== $output"
    cat -- "$output"
  fi
done
exit "$status"
