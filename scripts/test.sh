#!/usr/bin/env bash
# Builds everything and runs every test:
#   1. the unit and end-to-end tests, release build, warnings as errors;
#   2. the release build's tests again with every process's clock started at
#      fixed dates (one-digit days and months, a leap day): no expected
#      value may depend on the day the tests run;
#   3. the same tests on a build that takes the POSIX way everywhere, where
#      Linux has a call of its own (preset posix);
#   4. the format and static checks;
#   5. the same tests under the address and undefined-behaviour sanitizers;
#   6. each fuzz target for a bounded time (FUZZ_SECONDS, default 60);
#   7. the Debian package, built in a clean chroot, installed, tested and
#      removed there (as root only);
#   8. the Windows programs, cross-compiled, tested and packaged under Wine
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

# dated_suite MOMENT...: the release build's tests with the clock of every
# process set by the faking library to start at each moment and run on.
dated_suite() {
  local library moment
  library="$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$')"
  for moment in "$@"; do
    echo "== tests, ci build, the clock at $moment"
    if ! LD_PRELOAD="$library" FAKETIME="@$moment" FAKETIME_DONT_FAKE_MONOTONIC=1 \
      ctest --preset ci -j "$JOBS" --output-on-failure > build/ci/dated-tests.log 2>&1; then
      cat build/ci/dated-tests.log
      return 1
    fi
    grep -E 'tests passed' build/ci/dated-tests.log
  done
}

suite ci
if [ "${1:-}" = quick ]; then
  exit 0
fi
dated_suite '2027-01-01 12:00:00' '2026-10-05 08:30:00' '2027-01-15 00:00:01' \
  '2026-12-20 19:34:15' '2028-02-29 12:00:00'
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
