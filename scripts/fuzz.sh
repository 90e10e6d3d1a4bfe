#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (default 60 s, or FUZZ_SECONDS), starting from the committed seed corpus.
# Any finding fails the script; its input is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-dev

seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
root="$PWD"
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
for target in excerpt_fuzz log_fuzz collect_fuzz description_fuzz; do
  corpus="$(mktemp -d)"
  name="${target%_fuzz}"
  echo "fuzzing $name for ${seconds}s"
  (cd "$findings" && "$root/build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" \
      -max_len=4096 -print_final_stats=1 "$corpus" "$root/tests/fuzz/corpus/$name" \
      2>"$findings/$name.log") || {
    tail -n 40 "$findings/$name.log"
    echo "fuzzing $name found a fault; the input is in $findings" >&2
    exit 1
  }
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$findings/$name.log"
  rm -rf "$corpus"
done
