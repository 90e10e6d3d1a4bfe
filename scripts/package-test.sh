#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (any error or warning
# fails), installs it with apt-get, follows the README's steps with it (a
# collection from fortunes-ru, an empty log, one run), and removes it again.
# Needs root; leaves the machine as it found it.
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
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

build=build/package
cmake --preset package -DJOKES_MAINTAINER="Package Test <package-test@example.org>" >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
(cd "$build" && rm -f jokes_*.deb && cpack >/dev/null)
package="$(echo "$PWD/$build"/jokes_*.deb)"

fail() { echo "package test failed: $*" >&2; apt-get remove -y -qq jokes >/dev/null 2>&1 || true; exit 1; }
check() {  # DESCRIPTION TEST...: fails with the description unless the test holds
  local what="$1"
  shift
  "$@" || fail "$what"
}

lintian --fail-on error,warning "$package" 2>/dev/null || fail "lintian reports the above"
depends="$(dpkg-deb -f "$package" Depends)"
check "Depends is '$depends', not computed from the programs' libraries" \
  grep -Eq '^libc6 \(>= [0-9.]+\)$' <<<"$depends"

apt-get install -y -qq "$package" >/dev/null || fail "apt-get install"
check "programs not installed" test -x /usr/games/jokes -a -x /usr/bin/jokes-collect
check "manual pages not installed" \
  test -f /usr/share/man/man6/jokes.6.gz -a -f /usr/share/man/man1/jokes-collect.1.gz
check "licence or changelog not installed" \
  test -f /usr/share/doc/jokes/copyright -a -f /usr/share/doc/jokes/changelog.gz

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
(
  cd "$folder"
  jokes-collect --repeat -o anech.txt /usr/share/games/fortunes/ru/*.u8 > summary.txt
  : > log
  # A session of its own: no controlling terminal, so the joke goes to the file.
  # Root's PATH lacks /usr/games.
  setsid -w /usr/games/jokes < /dev/null > screen.txt
) || fail "a run after installing"
check "no title in the run's output" grep -q -- '-= Анекдоты =-' "$folder/screen.txt"
check "the run logged no visit" test "$(wc -l < "$folder/log")" -eq 1
# The collection from all of fortunes-ru: every character held or given a
# look-alike, no line wider than 79 columns, no byte but CR LF, TAB and the
# code page's characters.
check "characters replaced by '?': $(cat "$folder/summary.txt")" \
  test "$(grep -c "replaced by '?'" "$folder/summary.txt")" -eq 0
check "a line wider than 79 columns" \
  env LC_ALL=C awk '{ sub(/\r$/, "") } length > 79 { exit 1 }' "$folder/anech.txt"
check "a line end other than CR LF, or a control byte, in the collection" \
  env LC_ALL=C awk '!/\r$/ { exit 1 } { sub(/\r$/, "") } /[\001-\010\013-\037\177]/ { exit 1 }' \
  "$folder/anech.txt"

# Every joke can come first, no run stops with code 100, no byte is unsafe.
check "jokes-collect --check: runs that stop, a byte that is unsafe" \
  jokes-collect --check "$folder/anech.txt" > "$folder/check.txt"
check "jokes that never come first: $(cat "$folder/check.txt")" \
  grep -qx "jokes that never come first: 0" "$folder/check.txt"

apt-get remove -y -qq jokes >/dev/null || fail "apt-get remove"
check "files left after removal" test ! -e /usr/games/jokes -a ! -e /usr/share/man/man6/jokes.6.gz
echo "package test passed: $(basename "$package") passes lintian, installs, runs and removes cleanly"
