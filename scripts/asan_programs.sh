#!/usr/bin/env bash
# scripts/asan_programs.sh [CTEST ARGUMENTS ...]: builds the batch program
# with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its
# own (build-asan-programs, or $ZOLT_ASAN_BUILD_DIR) and runs every program
# test (tests/programs/**) and every example through it. A memory fault or
# undefined behaviour stops the program with a report on standard error,
# which fails its case; the failed cases and their reports are listed at
# the end. The exit status is ctest's. ./test.sh does not run this.
#
# Extra arguments go to ctest, e.g. -R 'program/control_' to run a subset.
# $ZOLT_JOBS sets the parallel build and test jobs (4 by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZOLT_ASAN_BUILD_DIR:-build-asan-programs}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
jobs="${ZOLT_JOBS:-4}"

# Only the program and the runner of the cases: no test executables, no
# benchmarks.
ZOLT_BUILD_DIR="$build" ZOLT_JOBS="$jobs" ZOLT_TARGETS="zoltv9_pro program_file_case" \
  "$root/scripts/build.sh" -DZOLT_SANITIZE=ON -DZOLT_BENCH=OFF

# A sanitizer's report ends the program with a status no case expects (the
# cases expect 0, or 1 for a program that stops on an error). Memory the
# program keeps until it exits is not a fault: leaks are not reported.
export ASAN_OPTIONS="exitcode=86:halt_on_error=1:detect_leaks=0:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

log="$build/asan_programs.log"
status=0
# The sanitized program runs some three times slower than the release one.
ctest --test-dir "$build" -R '^(program|example)/' -j"$jobs" --timeout 1800 --output-on-failure "$@" \
  >"$log" 2>&1 || status=$?
grep -E '^[0-9]+% tests passed|tests failed out of' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "Failed cases (their output is in $log):"
  sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true
  echo "Sanitizer reports:"
  grep -E 'ERROR: AddressSanitizer|runtime error:' "$log" | sort | uniq -c || true
fi
exit "$status"
