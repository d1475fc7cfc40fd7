#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh "$@"
BUILD_DIR="${ZOLT_BUILD_DIR:-build}"
jobs="${ZOLT_JOBS:-$(nproc)}"
# The desktop tests spend about half their time waiting for the screen, so
# they run after the others, twice as many at a time as there are jobs.
desktop='_under_xvfb$'
run_tests() { ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 "$@"; }
status=0
if [ "${CI:-}" != true ]; then
  run_tests -j"$jobs" -E "$desktop" || status=$?
  run_tests -j$((2 * jobs)) -R "$desktop" || status=$?
  exit $status
fi
# On CI everything a test needs is installed, so a test that skipped
# tested nothing: it fails the run unless tests/allowed_skips.txt names it.
build=$(readlink -f "$BUILD_DIR")
results=$build/ctest-results.xml desktop_results=$build/ctest-desktop-results.xml
rm -f "$results" "$desktop_results"
run_tests -j"$jobs" -E "$desktop" --output-junit "$results" || status=$?
run_tests -j$((2 * jobs)) -R "$desktop" --output-junit "$desktop_results" || status=$?
for r in "$results" "$desktop_results"; do
  /usr/bin/python3 scripts/check_skips.py "$r" tests/allowed_skips.txt || status=1
done
exit $status
