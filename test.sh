#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh "$@"
BUILD_DIR="${ZOLT_BUILD_DIR:-build}"
jobs="${ZOLT_JOBS:-$(nproc)}"
build=$(readlink -f "$BUILD_DIR")
# On CI everything a test needs is installed, so a test that skipped
# tested nothing: each group writes its results for the skip check below,
# which fails the run unless tests/allowed_skips.txt names the test.
results=$build/ctest-results.xml desktop_results=$build/ctest-desktop-results.xml
report=() desktop_report=()
if [ "${CI:-}" = true ]; then
  rm -f "$results" "$desktop_results"
  report=(--output-junit "$results") desktop_report=(--output-junit "$desktop_results")
fi
run_tests() { ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 "$@"; }
# The desktop tests spend about half their time waiting for the screen, so
# they run after the others, twice as many at a time as there are jobs.
# A desktop test that fails runs once more: on a loaded machine the X
# server now and then drops a key, which a person would press again; a
# real fault fails both times.
desktop='_under_xvfb$'
status=0
run_tests -j"$jobs" -E "$desktop" "${report[@]}" || status=$?
run_tests -j$((2 * jobs)) -R "$desktop" --repeat until-pass:2 "${desktop_report[@]}" || status=$?
if [ "${CI:-}" = true ]; then
  for r in "$results" "$desktop_results"; do
    /usr/bin/python3 scripts/check_skips.py "$r" tests/allowed_skips.txt || status=1
  done
fi
exit $status
