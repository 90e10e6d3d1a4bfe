#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
#   scripts/test.sh          the release build's tests
#   scripts/test.sh asan     the same under the address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

preset="${1:-ci}"
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
