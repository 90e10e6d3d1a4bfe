#!/usr/bin/env bash
# Whole-run figures for jokes, against fortune drawing the same jokes, on a
# collection of the benchmark's size and one 16 times larger. Prints; never
# fails on a figure. RUNS=N sets the timed runs per program (default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev valgrind strace \
  time faketime fortune-mod fortunes-ru

RUNS="${RUNS:-300}"
SIZE=2600000
root="$PWD"
out="$root/bench/out"
build="$root/build/bench"
fortune_bin=/usr/games/fortune
faketime_libraries=(/usr/lib/*/faketime/libfaketime.so.1)
faketime_library="${faketime_libraries[0]}"

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
host="$build/bench/pty-host"
jokes="$build/src/jokes"
# The same job written plainly in C, without and with Debian's hardening.
floor="$build/bench/c-floor"
hardened_floor="$build/bench/c-floor-hardened"

# The fortunes-ru entries, UTF-8, as one fortune file (the .u8 names are links
# to the same files; .dat files are fortune's indexes).
make_source() {
  local file
  for file in /usr/share/games/fortunes/ru/*; do
    case "$file" in *.dat|*.u8) continue ;; esac
    cat "$file"
    printf '%%\n'
  done
}

# prepare DIR SIZE: the jokes collection of at least SIZE bytes, and a fortune
# database holding the same entries as often.
prepare() {
  local dir="$1" size="$2" copies distinct added i
  mkdir -p "$dir"
  [ -f "$dir/anech.txt" ] && [ -f "$dir/fortunes.dat" ] && return 0
  make_source > "$out/source.txt"
  # "..., 20050 written and 470 copies", or no copies at all: the summary,
  # its rows joined again where a long name made it wrap
  read -r distinct added < <(LC_ALL=C "$build/tools/jokes-collect" -f -s "$size" \
    -o "$dir/anech.txt" "$out/source.txt" | paste -s -d ' ' |
    sed -n -e 's/.*, \([0-9]*\) written and \([0-9]*\) cop.*/\1 \2/p' \
    -e 's/.*, \([0-9]*\) written .*/\1 0/p')
  copies=$(( (distinct + added + distinct - 1) / distinct ))
  : > "$dir/fortunes"
  for ((i = 0; i < copies; i++)); do cat "$out/source.txt" >> "$dir/fortunes"; done
  strfile -s "$dir/fortunes" "$dir/fortunes.dat" >/dev/null
  : > "$dir/log"
}

instructions() {  # COMMAND...: instructions of one run, loader included
  "$host" valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" "$@" >/dev/null 2>&1
  sed -n 's/^summary: //p' "$out/callgrind.out"
}

median_instructions() {  # COMMAND...: the median of five runs' instructions; the jump, and
  # with it how much is read and drawn, differs from run to run
  local i
  for i in 1 2 3 4 5; do instructions "$@"; done | sort -n | sed -n 3p
}

syscalls() {  # NAME COMMAND...: system calls of one run: the total, then by kind
  local name="$1"
  shift
  "$host" strace -f -c -o "$out/strace-$name.txt" "$@"
  awk '$NF == "total" { total = $4 } NR > 2 && $NF != "total" && $1 !~ /^-/ { kinds = kinds " " $NF "=" $4 }
       END { printf "%s  (%s )\n", total, kinds }' "$out/strace-$name.txt"
}

syscalls_without_terminal() {  # NAME COMMAND...: as syscalls, in a session with no terminal
  # (as from cron), standard output a file
  local name="$1"
  shift
  setsid strace -f -c -o "$out/strace-$name.txt" "$@" </dev/null >"$out/stdout-$name.txt"
  awk '$NF == "total" { total = $4 } NR > 2 && $NF != "total" && $1 !~ /^-/ { kinds = kinds " " $NF "=" $4 }
       END { printf "%s  (%s )\n", total, kinds }' "$out/strace-$name.txt"
}

calls_less_handlers() {  # NAME: the system calls that syscalls NAME counted, rt_sigaction aside
  awk '$NF == "total" { total = $4 } $NF == "rt_sigaction" { handlers = $4 }
       END { print total - handlers }' "$out/strace-$1.txt"
}

peak_memory() {  # COMMAND...: peak resident memory in KiB
  "$host" /usr/bin/time -f %M -o "$out/time.txt" "$@"
  cat "$out/time.txt"
}

terminal_and_collection_calls() {  # writes to the terminal, reads of the collection
  "$host" strace -y -e trace=read,pread64,write -o "$out/io.txt" "$jokes"
  printf 'writes to the terminal %s, reads of the collection %s\n' \
    "$(grep -c -E '^write\([0-9]+</dev/(tty|pts)' "$out/io.txt" || true)" \
    "$(grep -c '^p\?read\(64\)\?([0-9]*<.*anech.txt>' "$out/io.txt" || true)"
}

# Moments of the day at which the clock is held for a comparison in which
# the program and the floor take the same jumps, so read and draw the same.
HELD_MOMENTS=('2026-12-18 00:00:07.13' '2026-12-18 05:43:21.09' '2026-12-18 12:34:56.78'
  '2026-12-18 17:02:44.50' '2026-12-18 23:59:59.99')

held_instructions() {  # COMMAND...: the median of the instructions of one run at each
  # held moment, libfaketime's own among them
  local moment
  for moment in "${HELD_MOMENTS[@]}"; do
    LD_PRELOAD="$faketime_library" FAKETIME="$moment" TZ=UTC instructions "$@"
  done | sort -n | sed -n 3p
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

report() {  # DIR LABEL
  local dir="$1" label="$2" j f c h
  cd "$dir"
  printf '\n== %s: anech.txt %s bytes, fortune database %s bytes\n' "$label" \
    "$(stat -c %s anech.txt)" "$(stat -c %s fortunes)"
  { read -r tm tq1 tq3; read -r jm jq1 jq3; read -r fm fq1 fq3; read -r cm cq1 cq3
    read -r hm hq1 hq3; } < <("$host" --times "$RUNS" /bin/true -- "$jokes" \
    -- "$fortune_bin" "$dir/fortunes" -- "$floor" -- "$hardened_floor")
  printf 'wall time on a fresh terminal, median (quartiles) of %s runs each, taking turns, us:\n' "$RUNS"
  printf '  /bin/true %s (%s-%s)   the cost of starting any program there\n' "$tm" "$tq1" "$tq3"
  printf '  jokes     %s (%s-%s)\n  fortune   %s (%s-%s)\n' "$jm" "$jq1" "$jq3" "$fm" "$fq1" "$fq3"
  printf '  C floor   %s (%s-%s)\n  hardened  %s (%s-%s)\n' "$cm" "$cq1" "$cq3" "$hm" "$hq1" "$hq3"
  printf '  jokes/fortune %s; less the start-up cost of /bin/true: %s\n' "$(ratio "$jm" "$fm")" \
    "$(ratio "$((jm - tm))" "$((fm - tm))")"
  printf '  jokes/hardened C floor %s\n' "$(ratio "$jm" "$hm")"
  j=$(median_instructions "$jokes")
  f=$(instructions "$fortune_bin" "$dir/fortunes")
  c=$(median_instructions "$floor")
  h=$(median_instructions "$hardened_floor")
  printf 'instructions per run (median of 5, fortune 1):\n  jokes   %s\n  fortune %s\n' "$j" "$f"
  printf '  C floor %s\n  hardened C floor %s\n  jokes/hardened C floor %s\n' "$c" "$h" \
    "$(ratio "$j" "$h")"
  printf 'system calls per run:\n  jokes   '
  syscalls jokes "$jokes"
  printf '  fortune '
  syscalls fortune "$fortune_bin" "$dir/fortunes"
  printf '  C floor '
  syscalls floor "$floor"
  printf '  hardened C floor '
  syscalls hardened "$hardened_floor"
  printf '  jokes without a terminal '
  syscalls_without_terminal jokes-no-terminal "$jokes"
  printf '  jokes beyond the hardened floor, handler installs (rt_sigaction) aside: %s\n' \
    "$(($(calls_less_handlers jokes) - $(calls_less_handlers hardened)))"
  printf '  jokes: '
  terminal_and_collection_calls
  j=$(held_instructions "$jokes")
  h=$(held_instructions "$hardened_floor")
  printf 'instructions at the same jumps, the clock held at five moments (median;\n'
  printf '  libfaketime included in both):\n  jokes %s\n  hardened C floor %s\n' "$j" "$h"
  printf '  jokes/hardened C floor %s\n' "$(awk -v a="$j" -v b="$h" 'BEGIN { printf "%.3f", a / b }')"
  printf 'instructions of jokes with the clock held at 12:34:56.78, libfaketime included (the\n'
  printf '  same excerpt at both sizes, for comparing them): %s\n' "$(
    export LD_PRELOAD="$faketime_library" FAKETIME='2026-12-18 12:34:56.78' TZ=UTC
    instructions "$jokes")"
  printf 'peak memory, KiB:\n  jokes   %s\n  fortune %s\n' "$(peak_memory "$jokes")" \
    "$(peak_memory "$fortune_bin" "$dir/fortunes")"
  cd "$root"
}

mkdir -p "$out"
prepare "$out/1x" "$SIZE"
prepare "$out/16x" "$((16 * $(stat -c %s "$out/1x/anech.txt")))"
report "$out/1x" "1x"
report "$out/16x" "16x"

printf '\n== inner loops\n'
"$build/bench/inner_loops" --benchmark_min_time=0.2
