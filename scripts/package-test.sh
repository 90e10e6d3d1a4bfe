#!/usr/bin/env bash
# Builds and tests the Debian package the way Debian's build daemons do:
#   1. the source package (dpkg-source), from a copy of the tree without what
#      builds leave in it, so that nothing of the user's build/ is read;
#   2. the binary package from it, in a clean minimal chroot (debootstrap
#      --variant=minbase and build-essential, from the Debian archive this
#      machine's apt uses), its build dependencies installed by apt from the
#      source package alone, built by an unprivileged user;
#   3. lintian over both (any error or warning fails);
#   4. in another clean copy of the chroot: the package installed with
#      apt-get, its tests (debian/tests) run by autopkgtest, as root and as
#      a normal user, and the package removed again.
# The chroot is kept in CHROOT_CACHE between runs and brought up to date at
# each; it is made anew when missing, older than CHROOT_DAYS days or made
# from other sources. Every run works on copies, so it stays clean.
# Needs root; changes nothing of this machine but the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "package test skipped: it builds in a chroot, so it needs root"
  exit 0
fi
# Its own mount namespace: the chroots' mounts go with it, whatever ends
# the run, and none reaches the machine's.
if [ -z "${JOKES_PACKAGE_NAMESPACE:-}" ]; then
  JOKES_PACKAGE_NAMESPACE=1 exec unshare --mount --propagation private "$PWD/scripts/package-test.sh" "$@"
fi
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${PACKAGE_PACKAGES[@]}"

CHROOT_CACHE="${CHROOT_CACHE:-/var/cache/jokes-package}"
CHROOT_DAYS=30
# Whoever builds inside the chroot, as the build daemons' own user does.
BUILDER=builder
# The normal user the tests run as a second time.
TESTER=nobody
# What the chroot holds besides the minimal system.
CHROOT_INCLUDE=build-essential

version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg --print-architecture)"
folder="$(mktemp -d -t jokes-package-XXXXXX)"
mounts=()
copies=()
# Mounts first, so that removing a copy can never reach into them.
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
  done
  for i in "${copies[@]}"; do
    rm -rf --one-file-system "$i"
  done
  rm -rf "$folder"
}
trap cleanup EXIT
fail() { echo "package test failed: $*" >&2; exit 1; }
check() {  # DESCRIPTION TEST...: fails with the description unless the test holds
  local what="$1"
  shift
  "$@" || fail "$what"
}

# archive_entries: this machine's Debian entries, "URI SUITE COMPONENT...",
# from apt's own account of its sources.
archive_entries() {
  # shellcheck disable=SC2016  # apt's fields, not the shell's
  apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(COMPONENT)' \
    'Identifier: Packages' 'Origin: Debian' "Architecture: $arch" |
    sort -u | awk '{ key = $1 " " $2; if (!(key in seen)) order[n++] = key; seen[key] = seen[key] " " $3 }
      END { for (i = 0; i < n; i++) print order[i] seen[order[i]] }'
}

# in_chroot ROOT COMMAND...: COMMAND in ROOT as root, with an environment of
# its own rather than this script's.
in_chroot() {
  local root="$1"
  shift
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive ${http_proxy:+http_proxy="$http_proxy"} "$@"
}

# mount_system ROOT: the kernel's files and a shared memory of its own.
mount_system() {
  mount -t proc proc "$1/proc"
  mounts+=("$1/proc")
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$1/dev/shm"
  mounts+=("$1/dev/shm")
  cp /etc/resolv.conf "$1/etc/resolv.conf"
}

# unmount_system ROOT
unmount_system() {
  umount "$1/dev/shm" "$1/proc"
  mounts=("${mounts[@]:0:${#mounts[@]}-2}")
}

# make_chroot ROOT SUITE MIRROR SOURCES: the minimal system, apt's sources as
# this machine's, the unprivileged builder.
make_chroot() {
  debootstrap --variant=minbase --include="$CHROOT_INCLUDE" --arch="$arch" "$2" "$1" "$3" \
    > "$folder/debootstrap.log" 2>&1 || { tail -n 20 "$folder/debootstrap.log" >&2; return 1; }
  awk '{ printf "deb %s %s", $1, $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }' \
    <<<"$4" > "$1/etc/apt/sources.list"
  # Nothing recommended: the build and the tests get what they declare.
  echo 'APT::Install-Recommends "false";' > "$1/etc/apt/apt.conf.d/90norecommends"
  in_chroot "$1" useradd --create-home "$BUILDER"
}

# The source package, from the tree as it is (edits included).
tree="$folder/jokes-$version"
mkdir "$tree"
tar -C . --exclude=./.git --exclude=./build --exclude=./demo-run --exclude=./bench/out -cf - . |
  tar -C "$tree" -xf -
(cd "$folder" && dpkg-source -b "jokes-$version") > "$folder/source.log" 2>&1 ||
  { cat "$folder/source.log" >&2; fail "dpkg-source"; }
dsc="$folder/jokes_$version.dsc"
check "no source package" test -f "$dsc"
# Only the project's own files: those git keeps, where there is git.
if [ -d .git ] || [ -f .git ]; then
  extra="$(comm -13 <(git ls-files | sort) \
    <(tar -tf "$folder/jokes_$version.tar.xz" | sed -n 's|^[^/]*/||; /[^/]$/p' | sort))"
  check "the source package holds files git does not keep: $extra" test -z "$extra"
fi
# The tests below run on the source as shipped.
rm -rf "$tree"
dpkg-source -x "$dsc" "$tree" >/dev/null 2>&1

# The chroot: made again when missing, old or from other sources; one run at
# a time changes it.
mkdir -p "$CHROOT_CACHE"
exec 9>"$CHROOT_CACHE/lock"
flock 9
entries="$(archive_entries)"
if [ -z "$entries" ]; then
  apt_update
  entries="$(archive_entries)"
fi
read -r mirror suite _ < <(grep -Ev '^[^ ]+ [^ ]+-' <<<"$entries" | head -n 1)
[ -n "${suite:-}" ] || fail "apt has no Debian suite to make the chroot from: $entries"
base="$CHROOT_CACHE/$suite-$arch"
made="$(printf 'minbase %s, user %s\n%s\n' "$CHROOT_INCLUDE" "$BUILDER" "$entries")"
for left in "$CHROOT_CACHE"/copy-*; do  # of a run that was killed
  [ -e "$left" ] && rm -rf --one-file-system "$left"
done
if [ ! -f "$base/.made" ] || [ "$(cat "$base/.made")" != "$made" ] ||
  [ -n "$(find "$base/.made" -mtime +"$CHROOT_DAYS")" ]; then
  echo "Making the build chroot ($suite, $mirror) in $base"
  rm -rf --one-file-system "$base" "$base.new"
  copies+=("$base.new")
  make_chroot "$base.new" "$suite" "$mirror" "$entries" || fail "debootstrap"
  echo "$made" > "$base.new/.made"
  mv "$base.new" "$base"
fi
# Up to date, and the build dependencies' packages downloaded (not
# installed), so that each copy installs them without a download.
echo "Bringing the build chroot up to date"
mount_system "$base"
cp "$dsc" "$base/tmp/"
{
  in_chroot "$base" apt-get update -qq &&
    in_chroot "$base" apt-get dist-upgrade -y -qq &&
    in_chroot "$base" apt-get build-dep -y -qq --download-only "/tmp/${dsc##*/}" &&
    in_chroot "$base" apt-get autoclean -qq
} > "$folder/update.log" 2>&1 || { cat "$folder/update.log" >&2; fail "updating the chroot"; }
rm "$base/tmp/${dsc##*/}"
unmount_system "$base"

# copy_chroot NAME: a clean copy of the chroot, its system mounted; prints
# its root.
copy_chroot() {
  local root="$CHROOT_CACHE/copy-$1-$$"
  copies+=("$root")
  cp -a "$base" "$root"
  mount_system "$root"
  echo "$root"
}

# The binary package, built as the build daemons do: the build dependencies
# from the source package, the build by the unprivileged user in a clean
# environment, the locale and the job count theirs.
echo "Building the binary package in a clean chroot as $BUILDER"
copy_chroot build > "$folder/root"
build_root="$(cat "$folder/root")"
work="$build_root/home/$BUILDER/build"
mkdir "$work"
cp "$folder/jokes_$version".* "$work/"
in_chroot "$build_root" chown -R "$BUILDER:" "/home/$BUILDER/build"
in_chroot "$build_root" apt-get build-dep -y -qq "/home/$BUILDER/build/${dsc##*/}" \
  > "$folder/build-dep.log" 2>&1 || { cat "$folder/build-dep.log" >&2; fail "apt-get build-dep"; }
as_builder() {
  in_chroot "$build_root" runuser -u "$BUILDER" -- env HOME="/home/$BUILDER" \
    DEB_BUILD_OPTIONS="parallel=$JOBS" sh -ec "$1"
}
as_builder "cd ~/build && dpkg-source -x ${dsc##*/} jokes" >/dev/null 2>&1 || fail "dpkg-source -x"
as_builder "cd ~/build/jokes && dpkg-buildpackage -us -uc -b" > "$folder/build.log" 2>&1 ||
  { tail -n 40 "$folder/build.log" >&2; fail "dpkg-buildpackage"; }
# The binary packages (the debugging symbols' too), .changes and .buildinfo.
cp "$work"/*_"${version}_$arch".* "$folder/"
changes="$folder/jokes_${version}_$arch.changes"
package="${changes%.changes}.deb"

# The unit tests ran in the build, and every compile and link line holds each
# hardening flag once: dpkg-buildflags gives them, so the project adds none.
check "the build ran no tests" grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' \
  "$folder/build.log"
if grep -qi 'warning' "$folder/build.log"; then
  grep -i -A 6 'warning' "$folder/build.log" >&2
  fail "the build log has the warnings above"
fi
commands="$(grep -E '^(cd [^ ]+ && )?/usr/bin/(c\+\+|cc) ' "$folder/build.log")"
for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong -Werror=format-security -z,relro -z,now; do
  check "no compile or link line holds $flag" grep -qF -- "$flag" <<<"$commands"
  if grep -qE -- "$flag.*$flag" <<<"$commands"; then
    fail "$flag twice on a compile or link line"
  fi
done
# Every tag shown, down to the pedantic ones; errors and warnings fail.
lintian --pedantic --fail-on error,warning "$dsc" "$changes" 2>/dev/null ||
  fail "lintian reports the above"
depends="$(dpkg-deb -f "$package" Depends)"
check "Depends is '$depends', not computed from the programs' libraries" \
  grep -Eq '(^|, )libc6 \(>= [0-9.]+\)(,|$)' <<<"$depends"

# The package in a clean copy: installed, tested, removed.
echo "Installing and testing the package in a clean chroot"
copy_chroot test > "$folder/root"
test_root="$(cat "$folder/root")"
cp "$package" "$test_root/tmp/"
in_chroot "$test_root" apt-get install -y -qq "/tmp/${package##*/}" > "$folder/install.log" 2>&1 ||
  { cat "$folder/install.log" >&2; fail "apt-get install"; }
check "programs not installed" test -x "$test_root/usr/games/jokes" -a -x "$test_root/usr/bin/jokes-collect"
check "manual pages not installed" \
  test -f "$test_root/usr/share/man/man6/jokes.6.gz" -a -f "$test_root/usr/share/man/man1/jokes-collect.1.gz"
check "Russian manual pages not installed" \
  test -f "$test_root/usr/share/man/ru/man6/jokes.6.gz" -a -f "$test_root/usr/share/man/ru/man1/jokes-collect.1.gz"
check "Russian catalog not installed" test -f "$test_root/usr/share/locale/ru/LC_MESSAGES/jokes-collect.mo"
check "licence or changelog not installed" \
  test -f "$test_root/usr/share/doc/jokes/copyright" -a -f "$test_root/usr/share/doc/jokes/changelog.gz"
# The tests of debian/tests against the installed package, by the runner in
# the chroot: as root, then as a normal user.
for user in root "$TESTER"; do
  log="$folder/autopkgtest-$user.log"
  autopkgtest --no-built-binaries --user="$user" "$tree/" -- chroot "$test_root" > "$log" 2>&1 ||
    { grep -v -E '^(Reading|Building|Starting|Done|\(Reading)' "$log" >&2
      fail "autopkgtest as $user"; }
  echo "autopkgtest as $user:"
  sed -n '/@@@@ summary/,$p' "$log" | tail -n +2
done
in_chroot "$test_root" apt-get remove -y -qq jokes > "$folder/remove.log" 2>&1 ||
  { cat "$folder/remove.log" >&2; fail "apt-get remove"; }
check "files left after removal" \
  test ! -e "$test_root/usr/games/jokes" -a ! -e "$test_root/usr/share/man/man6/jokes.6.gz"
echo "package test passed: jokes $version builds from source in a clean chroot as $BUILDER," \
  "passes lintian, installs, passes its tests as root and as $TESTER and removes cleanly"
