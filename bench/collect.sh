#!/usr/bin/env bash
# Figures for jokes-collect on Debian's fortunes-ru: what runs of jokes do
# with its --repeat collection (--check), the rows left over from a wrapped
# line, the peak memory on 60 MiB of tiny jokes and of --check on endless
# input, and the time a joke takes whose line has no place to break (one
# 20 MB word, or 5 MB of blanks between two words). Prints; never fails on a figure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" time fortunes-ru

build="$PWD/build/bench"
out="$PWD/bench/out/collect"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target jokes-collect >/dev/null
collect="$build/tools/jokes-collect"
mkdir -p "$out"
fortunes=(/usr/share/games/fortunes/ru/*.u8)

echo "== fortunes-ru with --repeat, as jokes-collect --check sees it"
"$collect" -f --repeat -o "$out/anech.txt" "${fortunes[@]}"
LC_ALL=C "$collect" --check "$out/anech.txt" || true

echo "== rows of 20 columns or fewer left over from a line that goes on"
"$collect" -q -f --wrap 0 -o "$out/lines.txt" "${fortunes[@]}" 2>/dev/null
"$collect" -q -f -o "$out/once.txt" "${fortunes[@]}" 2>/dev/null
echo "one copy: $(LC_ALL=C awk -f bench/orphans.awk "$out/lines.txt" "$out/once.txt")"
echo "--repeat: $(LC_ALL=C awk -f bench/orphans.awk "$out/lines.txt" "$out/anech.txt")"
echo "== rows of one word the wrapping made"
echo "one copy: $(LC_ALL=C awk -f bench/one_word_rows.awk "$out/lines.txt" "$out/once.txt")"

# measure FIGURES NAME: what /usr/bin/time's format FIGURES gives for the
# tool making a collection of $out/NAME.txt.
measure() {
  /usr/bin/time -o "$out/time.txt" -f "$2: $1" \
    "$collect" -q -f -o "$out/tiny.txt" "$out/$2.txt" 2>/dev/null
  cat "$out/time.txt"
}

echo "== peak memory on 60 MiB of tiny jokes"
awk 'BEGIN { for (i = 0; i < 5820516; i++) printf "j%d\n%%\n", i }' > "$out/different.txt"
awk 'BEGIN { for (i = 0; i < 20971520; i++) printf "a\n\n" }' > "$out/same.txt"
for input in different same; do
  measure "%M KiB at most" "$input"
  echo "  for a collection of $(stat -c %s "$out/tiny.txt") bytes"
done
echo "== all of fortunes-ru, once and with --repeat"
/usr/bin/time -o "$out/time.txt" -f "once: %e s, %M KiB at most" \
  "$collect" -q -f -o "$out/tiny.txt" "${fortunes[@]}"
cat "$out/time.txt"
/usr/bin/time -o "$out/time.txt" -f "--repeat: %e s, %M KiB at most" \
  "$collect" -q -f --repeat -o "$out/tiny.txt" "${fortunes[@]}"
cat "$out/time.txt"
echo "== --check's peak memory on endless input, read to its 64 MiB limit"
for line in 'y' '' $'1. joke\r\n\r'; do
  yes "$line" | /usr/bin/time -o "$out/time.txt" -f "%M KiB at most" \
    "$collect" --check /dev/stdin >/dev/null || true
  echo "yes ${line@Q}: $(tail -n 1 "$out/time.txt")"
done
echo "== one line without breaks"
awk 'BEGIN { for (i = 0; i < 10485760; i++) printf "ж" }' > "$out/word.txt"
awk 'BEGIN { printf "а"; for (i = 0; i < 5242880; i++) printf " "; print "б" }' > "$out/blanks.txt"
for input in word blanks; do
  measure "%e s, %M KiB at most" "$input"
done
rm -f "$out"/{different,same,tiny,lines,once,time,word,blanks}.txt
