#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, follows the README's
# steps with it (a collection from fortunes-ru, an empty log, one run), and
# removes it again. Needs root; leaves the machine as it found it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "package test skipped: it installs a package, so it needs root"
  exit 0
fi
if dpkg-query -W -f='${Status}' jokes 2>/dev/null | grep -q 'install ok installed'; then
  echo "package test skipped: a jokes package is installed here already"
  exit 0
fi
. scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" fortunes-ru

build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DJOKES_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
(cd "$build" && rm -f jokes_*.deb && cpack >/dev/null)
package="$(ls "$PWD/$build"/jokes_*.deb)"

fail() { echo "package test failed: $*" >&2; apt-get remove -y -qq jokes >/dev/null 2>&1 || true; exit 1; }

apt-get install -y -qq "$package" >/dev/null || fail "apt-get install"
[ -x /usr/bin/jokes ] && [ -x /usr/bin/jokes-collect ] || fail "programs not installed"
[ -f /usr/share/man/man6/jokes.6.gz ] && [ -f /usr/share/man/man1/jokes-collect.1.gz ] ||
  fail "manual pages not installed"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
(
  cd "$folder"
  jokes-collect --repeat -q -o anech.txt /usr/share/games/fortunes/ru/*.u8
  : > log
  # A session of its own: no controlling terminal, so the joke goes to the file.
  setsid -w jokes < /dev/null > screen.txt
) || fail "a run after installing"
grep -q -- '-= Анекдоты =-' "$folder/screen.txt" || fail "no title in the run's output"
[ "$(wc -l < "$folder/log")" -eq 1 ] || fail "the run logged no visit"

apt-get remove -y -qq jokes >/dev/null || fail "apt-get remove"
[ ! -e /usr/bin/jokes ] && [ ! -e /usr/share/man/man6/jokes.6.gz ] || fail "files left after removal"
echo "package test passed: $(basename "$package") installs, runs and removes cleanly"
