#!/usr/bin/env bash
# Configures and builds into build/ (or $ZOLT_BUILD_DIR); extra arguments go
# to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ZOLT_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$BUILD_DIR" -- -j"${ZOLT_JOBS:-$(nproc)}"
