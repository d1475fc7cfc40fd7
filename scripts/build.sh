#!/usr/bin/env bash
# Configures and builds into build/ (or $ZOLT_BUILD_DIR); extra arguments go
# to CMake's configure step. $ZOLT_TARGETS (names separated by blanks)
# builds only those targets and what they need; all of them otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ZOLT_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
targets=()
for t in ${ZOLT_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" "${targets[@]}" -- -j"${ZOLT_JOBS:-$(nproc)}"
