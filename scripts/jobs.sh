# shellcheck shell=bash
# Sourced by the scripts that build and test: how many jobs they run at once.
# JOBS, else CMake's own CMAKE_BUILD_PARALLEL_LEVEL, else every core.
JOBS="${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS is '$JOBS': give the number of jobs, 1 or more" >&2
  exit 2
fi
# What the scripts start without naming a count (cmake --build, ctest, the
# package's build) runs as many.
export CMAKE_BUILD_PARALLEL_LEVEL="$JOBS" CTEST_PARALLEL_LEVEL="$JOBS"
