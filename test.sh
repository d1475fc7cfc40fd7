#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh "$@"
BUILD_DIR="${ZOLT_BUILD_DIR:-build}"
run_tests() { ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${ZOLT_JOBS:-$(nproc)}" --timeout 600 "$@"; }
if [ "${CI:-}" != true ]; then
  run_tests
  exit
fi
# On CI everything a test needs is installed, so a test that skipped
# tested nothing: it fails the run unless tests/allowed_skips.txt names it.
results=$(readlink -f "$BUILD_DIR")/ctest-results.xml
rm -f "$results"
status=0
run_tests --output-junit "$results" || status=$?
/usr/bin/python3 scripts/check_skips.py "$results" tests/allowed_skips.txt || status=1
exit $status
