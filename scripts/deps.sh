# shellcheck shell=bash
# Sourced by the other scripts: installs the Debian packages a step needs.
# As root it uses apt-get; as anyone else it names what is missing and stops.

# Another apt-get or an unattended upgrade may hold the package lock: wait for
# it rather than fail (seconds).
APT_LOCK_WAIT=600

# apt-get update takes the package lists' lock without waiting for it: try
# again while another holds it.
apt_update() {
  local waited=0 output
  until output="$(apt-get update -qq 2>&1)"; do
    if ! grep -q 'Could not get lock' <<<"$output" || [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
      echo "$output" >&2
      return 1
    fi
    sleep 5
    waited=$((waited + 5))
  done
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
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_update
  apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# What each step needs. The program and its tool build with these alone.
# shellcheck disable=SC2034  # used by the scripts that source this file
BUILD_PACKAGES=(cmake make g++ libunistring-dev)
# shellcheck disable=SC2034
TEST_PACKAGES=(pkg-config libgtest-dev libvterm-dev faketime valgrind clang libclang-rt-dev locales)
# shellcheck disable=SC2034
LINT_PACKAGES=(clang-format clang-tidy shellcheck)
# Building the Debian package computes its dependencies (dpkg-shlibdeps);
# the package test checks it with lintian and makes a collection of fortunes-ru.
# shellcheck disable=SC2034
PACKAGE_PACKAGES=(dpkg-dev lintian fortunes-ru)
# The Windows programs: cross-compiled with MinGW-w64, tested under Wine
# (GoogleTest built from Debian's sources with the same compiler), packaged
# with NSIS, their manuals turned into text by groff.
# shellcheck disable=SC2034
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine64 nsis groff-base)
