#!/usr/bin/env bash
# Builds jokes and runs it once in demo-run/, a folder holding an empty log and
# a collection made from the bundled demo jokes. Run it again for another joke.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DJOKES_BUILD_TESTS=OFF >/dev/null
cmake --build build/demo -j "$(nproc)" >/dev/null
mkdir -p demo-run
if [ ! -f demo-run/anech.txt ]; then
  build/demo/tools/jokes-collect --repeat --quiet -o demo-run/anech.txt demo/jokes.txt
fi
[ -f demo-run/log ] || : > demo-run/log
cd demo-run
exec ../build/demo/src/jokes
