#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (default 60 s, or FUZZ_SECONDS), starting from the committed seed corpus;
# the terminal descriptions' seeds are entries of the installed terminal
# database, copied here at each run (the source holds none of them).
# Any finding fails the script; its input is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-dev ncurses-base ncurses-term

# DESCRIPTION_SEEDS: terminals of every kind the reader meets: a bare one,
# old ones of few capabilities, one of 8-bit names, a modern one with
# extended capabilities.
DESCRIPTION_SEEDS=(dumb adm3a vt52 bitgraph amiga-8bit xterm-256color)

# description_seeds FOLDER: the seed terminals' compiled entries, found with
# the database's folders, copied into FOLDER.
description_seeds() {
  local term entry
  for term in "${DESCRIPTION_SEEDS[@]}"; do
    entry="$(find /etc/terminfo /lib/terminfo /usr/share/terminfo -name "$term" -type f 2>/dev/null | head -n 1)"
    if [ -z "$entry" ]; then
      echo "no terminal description '$term' installed" >&2
      return 1
    fi
    cp "$entry" "$1/$term"
  done
}

seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
root="$PWD"
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
for target in excerpt_fuzz log_fuzz collect_fuzz description_fuzz; do
  corpus="$(mktemp -d)"
  name="${target%_fuzz}"
  seeds="$root/tests/fuzz/corpus/$name"
  if [ "$name" = description ]; then
    seeds="$(mktemp -d)"
    description_seeds "$seeds"
  fi
  echo "fuzzing $name for ${seconds}s"
  (cd "$findings" && "$root/build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" \
      -max_len=4096 -print_final_stats=1 "$corpus" "$seeds" \
      2>"$findings/$name.log") || {
    tail -n 40 "$findings/$name.log"
    echo "fuzzing $name found a fault; the input is in $findings" >&2
    exit 1
  }
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$findings/$name.log"
  rm -rf "$corpus"
  if [ "$name" = description ]; then
    rm -rf "$seeds"
  fi
done
