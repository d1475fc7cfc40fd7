#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh "$@"
BUILD_DIR="${ZOLT_BUILD_DIR:-build}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${ZOLT_JOBS:-$(nproc)}" --timeout 600
