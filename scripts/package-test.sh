#!/usr/bin/env bash
# Builds the source and binary packages from debian/ (dpkg-buildpackage, in a
# copy of the tree in a folder of its own, so that nothing of the user's
# build/ is read or changed), checks them with lintian (any error or warning
# fails), installs the package with apt-get, runs its tests (debian/tests)
# on this machine with autopkgtest, and removes it again.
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
. scripts/jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

version="$(dpkg-parsechangelog -S Version)"
folder="$(mktemp -d -t jokes-package-XXXXXX)"
trap 'rm -rf "$folder"' EXIT
tree="$folder/jokes-$version"
mkdir "$tree"
# The tree as it is, edits included, without what builds leave in it (as
# debian/source/options keeps them out of the source package).
tar -C . --exclude=./.git --exclude=./build --exclude=./demo-run --exclude=./bench/out -cf - . |
  tar -C "$tree" -xf -

fail() { echo "package test failed: $*" >&2; apt-get remove -y -qq jokes >/dev/null 2>&1 || true; exit 1; }
check() {  # DESCRIPTION TEST...: fails with the description unless the test holds
  local what="$1"
  shift
  "$@" || fail "$what"
}

echo "Building the source and binary packages in $folder"
(cd "$tree" && dpkg-buildpackage -us -uc -j"$JOBS") > "$folder/build.log" 2>&1 ||
  { tail -n 40 "$folder/build.log" >&2; fail "dpkg-buildpackage"; }
# The unit tests ran in the build, and every compile and link line holds each
# hardening flag once: dpkg-buildflags gives them, so the project adds none.
check "the build ran no tests" grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' \
  "$folder/build.log"
commands="$(grep -E '^(cd [^ ]+ && )?/usr/bin/(c\+\+|cc) ' "$folder/build.log")"
for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong -Werror=format-security -z,relro -z,now; do
  check "no compile or link line holds $flag" grep -qF -- "$flag" <<<"$commands"
  if grep -qE -- "$flag.*$flag" <<<"$commands"; then
    fail "$flag twice on a compile or link line"
  fi
done
changes="$folder/jokes_${version}_$(dpkg --print-architecture).changes"
package="${changes%.changes}.deb"
check "no source package" test -f "$folder/jokes_$version.dsc"
lintian --fail-on error,warning "$changes" 2>/dev/null || fail "lintian reports the above"
depends="$(dpkg-deb -f "$package" Depends)"
check "Depends is '$depends', not computed from the programs' libraries" \
  grep -Eq '(^|, )libc6 \(>= [0-9.]+\)(,|$)' <<<"$depends"

apt-get install -y -qq "$package" >/dev/null || fail "apt-get install"
check "programs not installed" test -x /usr/games/jokes -a -x /usr/bin/jokes-collect
check "manual pages not installed" \
  test -f /usr/share/man/man6/jokes.6.gz -a -f /usr/share/man/man1/jokes-collect.1.gz
check "Russian manual pages not installed" \
  test -f /usr/share/man/ru/man6/jokes.6.gz -a -f /usr/share/man/ru/man1/jokes-collect.1.gz
check "Russian catalog not installed" test -f /usr/share/locale/ru/LC_MESSAGES/jokes-collect.mo
check "licence or changelog not installed" \
  test -f /usr/share/doc/jokes/copyright -a -f /usr/share/doc/jokes/changelog.gz
# The tests of debian/tests, on this machine (the null runner), against the
# installed package.
autopkgtest --no-built-binaries "$tree/" -- null > "$folder/autopkgtest.log" 2>&1 ||
  { grep -v -E '^(Reading|Building|Starting|Done|\(Reading)' "$folder/autopkgtest.log" >&2
    fail "autopkgtest"; }
sed -n '/@@@@ summary/,$p' "$folder/autopkgtest.log" | tail -n +2

apt-get remove -y -qq jokes >/dev/null || fail "apt-get remove"
check "files left after removal" test ! -e /usr/games/jokes -a ! -e /usr/share/man/man6/jokes.6.gz
echo "package test passed: jokes $version builds from source, passes lintian, installs," \
  "passes its tests and removes cleanly"
