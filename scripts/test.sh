#!/usr/bin/env bash
# Builds everything and runs every test:
#   1. the unit and end-to-end tests, release build, warnings as errors;
#   2. the same tests on a build that takes the POSIX way everywhere, where
#      Linux has a call of its own (preset posix);
#   3. the format and static checks;
#   4. the same tests under the address and undefined-behaviour sanitizers;
#   5. each fuzz target for a bounded time (FUZZ_SECONDS, default 60);
#   6. the Debian package: install, use, remove (as root only);
#   7. the Windows programs, cross-compiled, tested and packaged under Wine
#      (scripts/windows-test.sh).
# scripts/test.sh quick runs step 1 alone. Builds and tests run JOBS jobs at
# once (or CMAKE_BUILD_PARALLEL_LEVEL), every core by default.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

suite() {
  echo "== tests, $1 build, $JOBS jobs"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$JOBS"
  ctest --preset "$1" -j "$JOBS"
}

suite ci
if [ "${1:-}" = quick ]; then
  exit 0
fi
suite posix
echo "== lint"
scripts/lint.sh
suite asan
echo "== fuzzing"
scripts/fuzz.sh
echo "== package"
scripts/package-test.sh
echo "== windows"
scripts/windows-test.sh
