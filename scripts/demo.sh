#!/usr/bin/env bash
# Builds jokes and runs it once in demo-run/, a folder holding an empty log and
# a collection made from the bundled demo jokes. Run it again for another joke.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake --preset package >/dev/null
cmake --build --preset package -j "$JOBS" >/dev/null
mkdir -p demo-run
if [ ! -f demo-run/anech.txt ]; then
  build/package/tools/jokes-collect --repeat --quiet -o demo-run/anech.txt demo/jokes.txt
fi
[ -f demo-run/log ] || : > demo-run/log
cd demo-run
exec ../build/package/src/jokes
