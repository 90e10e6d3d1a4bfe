# shellcheck shell=bash
# Sourced by the other scripts: installs the Debian packages a step needs.
# As root it uses apt-get; as anyone else it names what is missing and stops.
# Before installing it says how much is coming, and it names whoever holds
# the package lock while it waits.

# Another apt-get or an unattended upgrade may hold the package lock: wait for
# it rather than fail (seconds).
APT_LOCK_WAIT=600
# The locks apt-get update and apt-get install take.
APT_LISTS_LOCKS=(/var/lib/apt/lists/lock)
APT_INSTALL_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/cache/apt/archives/lock)

# lock_holder FILE: the process holding a lock on FILE, as "PID (COMMAND
# LINE)", from the kernel's table of locks; nothing while none does. Files
# are told apart by their inode alone, which is enough for a message.
lock_holder() {
  local inode pid command
  inode="$(stat -c %i "$1" 2>/dev/null)" || return 0
  # A line is "N: KIND MODE ACCESS PID MAJOR:MINOR:INODE START END"; a
  # process waiting for the lock has "->" after "N:" and holds nothing.
  pid="$(awk -v inode="$inode" '$2 != "->" { n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' \
    /proc/locks)"
  if [ -n "$pid" ]; then
    command="$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    echo "$pid (${command% })"
  fi
}

# wait_for_locks FILE...: returns once no process holds a lock on any FILE,
# saying who does and that it waits; fails after APT_LOCK_WAIT seconds.
wait_for_locks() {
  local waited=0 file holder told=""
  while :; do
    holder=""
    for file in "$@"; do
      holder="$(lock_holder "$file")"
      if [ -n "$holder" ]; then
        break
      fi
    done
    if [ -z "$holder" ]; then
      return 0
    fi
    if [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
      echo "Gave up after $APT_LOCK_WAIT s: $file is still held by process $holder" >&2
      return 1
    fi
    if [ "$holder" != "$told" ]; then
      echo "Waiting for process $holder, which holds $file (at most $APT_LOCK_WAIT s)"
      told="$holder"
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

# apt_update: the package lists, up to date. It takes the lists' lock without
# waiting for it: wait first, and try again while another takes it between.
apt_update() {
  local waited=0 output
  echo "Updating the package lists"
  wait_for_locks "${APT_LISTS_LOCKS[@]}" || return 1
  until output="$(apt-get update -qq 2>&1)"; do
    if ! grep -q 'Could not get lock' <<<"$output" || [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
      echo "$output" >&2
      return 1
    fi
    wait_for_locks "${APT_LISTS_LOCKS[@]}" || return 1
    sleep 5
    waited=$((waited + 5))
  done
}

# size BYTES: "12.3 MB", or "44 kB" below a megabyte.
size() {
  awk -v bytes="$1" 'BEGIN { if (bytes < 1000000) printf "%d kB", bytes / 1000; else printf "%.1f MB", bytes / 1000000 }'
}

# announce_install PACKAGE...: how many packages apt-get would install for
# these (what they need included), how much it downloads and how much disk
# they take.
announce_install() {
  local packages download disk
  mapfile -t packages < <(apt-get -s install --no-install-recommends "$@" | awk '$1 == "Inst" { print $2 }')
  download="$(apt-get --print-uris -qq install --no-install-recommends "$@" |
    awk '{ bytes += $3 } END { print bytes + 0 }')"
  disk=0
  if [ "${#packages[@]}" -gt 0 ]; then
    # Installed-Size is in KiB.
    disk="$(apt-cache show --no-all-versions "${packages[@]}" |
      awk '/^Installed-Size:/ { kib += $2 } END { print kib * 1024 }')"
  fi
  local noun=packages
  if [ "${#packages[@]}" -eq 1 ]; then
    noun=package
  fi
  echo "Installing ${#packages[@]} $noun for: $*"
  echo "  $(size "$download") to download, $(size "$disk") on disk"
}

# ensure_packages PACKAGE...
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt_update
  announce_install "${missing[@]}"
  wait_for_locks "${APT_INSTALL_LOCKS[@]}"
  local install=(apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" install -y --no-install-recommends)
  # apt's own progress on a terminal; a log gets its errors alone.
  if [ -t 1 ]; then
    "${install[@]}" "${missing[@]}"
  else
    "${install[@]}" -qq "${missing[@]}" >/dev/null
  fi
}

# What each step needs. The program and its tool build with these alone
# (gettext: msgfmt turns the tool's translations into catalogs).
# shellcheck disable=SC2034  # used by the scripts that source this file
BUILD_PACKAGES=(cmake make g++ gettext libunistring-dev)
# shellcheck disable=SC2034
TEST_PACKAGES=(pkg-config libgtest-dev libvterm-dev faketime valgrind strace clang libclang-rt-dev locales tzdata ncurses-bin ncurses-term)
# shellcheck disable=SC2034
LINT_PACKAGES=(clang-format clang-tidy shellcheck mandoc)
# The Debian package: its source package made by dpkg-source, built in a
# chroot that debootstrap makes (whatever the build and the tests need is
# installed there, not here), checked with lintian, its tests run in the
# chroot by autopkgtest.
# shellcheck disable=SC2034
PACKAGE_PACKAGES=(dpkg-dev debootstrap lintian autopkgtest)
# The Windows programs: cross-compiled with MinGW-w64, tested under Wine
# (GoogleTest built from Debian's sources with the same compiler), packaged
# with NSIS, their manuals turned into text by groff.
# shellcheck disable=SC2034
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine64 nsis groff-base)
