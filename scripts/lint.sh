#!/usr/bin/env bash
# Format and static checks over the program and its tool, on the compile
# commands of the ci build (run scripts/test.sh quick first, or let
# scripts/test.sh call this), and shellcheck over every script. Any finding
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${LINT_PACKAGES[@]}"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
# The Windows side builds only with the cross compiler's headers: its
# warnings-as-errors build in the windows preset is its check.
mapfile -t checked < <(git ls-files 'src/*.cpp' 'tools/*.cpp' ':!src/platform/windows/' \
  ':!src/main_windows.cpp')
printf '%s\n' "${checked[@]}" |
  xargs -P "$(nproc)" -n 2 clang-tidy -p build/ci --quiet --warnings-as-errors='*' 2>/dev/null
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -x "${scripts[@]}"
echo "lint: clean"
