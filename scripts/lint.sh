#!/usr/bin/env bash
# Format and static checks over the program and its tool, on the compile
# commands of the ci build (configured here), shellcheck over every script
# and mandoc's check of the manual pages. Any finding fails, and is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${LINT_PACKAGES[@]}"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
cmake --preset ci >/dev/null  # the compile commands clang-tidy reads
# The Windows side builds only with the cross compiler's headers: its
# warnings-as-errors build in the windows preset is its check.
mapfile -t checked < <(git ls-files 'src/*.cpp' 'tools/*.cpp' ':!src/platform/windows/' \
  ':!tools/host/windows/')
status=0
findings="$(printf '%s\n' "${checked[@]}" |
  xargs -P "$JOBS" -n 2 clang-tidy -p build/ci --quiet --warnings-as-errors='*' 2>&1)" ||
  status=$?
# clang-tidy counts the warnings it read in system headers; only findings show.
printf '%s\n' "$findings" | grep -v -E '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$' || true
if [ "$status" -ne 0 ]; then
  echo "lint: clang-tidy found the problems above" >&2
  exit 1
fi
mapfile -t scripts < <(git ls-files '*.sh' .ci/run 'debian/tests/*' ':!debian/tests/control')
shellcheck -x "${scripts[@]}"
# The manual pages, English and Russian: mandoc's warnings are what renders
# badly or not at all in some reader.
mapfile -t pages < <(git ls-files 'man/*.[16]')
mandoc -Tlint -Wwarning "${pages[@]}"
echo "lint: clean"
