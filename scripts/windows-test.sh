#!/usr/bin/env bash
# The Windows programs, built and tested here:
#   1. cross-compiled (the windows preset), with the ZIP and the installer;
#   2. their unit tests run under Wine;
#   3. the end-to-end subset: runs of jokes.exe and jokes-collect.exe under
#      Wine, jokes.exe on a pseudo-terminal (the wine preset, a Linux build
#      of the harness);
#   4. the installer installed and removed again, silently, under Wine.
# One Wine prefix serves the whole script, in a temporary folder, with no
# display: Wine draws its console on the terminal it is given.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
version="$(sed -n 's/^project(jokes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
WINEPREFIX="$(mktemp -d -t jokes-wine-XXXXXX)"
export WINEPREFIX
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$JOBS"
(cd build/windows && cpack >/dev/null)
ls build/windows/jokes-"$version"-windows-x64.{zip,exe}
# Both programs and their manuals, in the ZIP and (below) the installer.
shipped=(bin/jokes.exe bin/jokes-collect.exe doc/jokes.txt doc/jokes-collect.txt)
zip_listing="$(cmake -E tar tf "build/windows/jokes-$version-windows-x64.zip")"
for file in "${shipped[@]}"; do
  if ! grep -qxF "jokes-$version-windows-x64/$file" <<<"$zip_listing"; then
    echo "the ZIP lacks $file" >&2
    exit 1
  fi
done

echo "== wine prefix"
# One server for the prefix's making and every run that follows, rather than
# one started, and the prefix checked, by each.
"$WINESERVER" -p
"$WINE" wineboot --init >/dev/null 2>&1

echo "== windows unit tests, under wine"
"$WINE" build/windows/tests/windows/windows_unit_tests.exe --gtest_brief=1

echo "== windows end-to-end tests, under wine"
cmake --preset wine >/dev/null
cmake --build --preset wine -j "$JOBS"
ctest --preset wine -j "$JOBS"

echo "== windows installer, under wine"
"$WINESERVER" -k
programs="$WINEPREFIX/drive_c/Program Files/jokes"
user_path() {
  "$WINE" reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' || true
}
"$WINE" "build/windows/jokes-$version-windows-x64.exe" /S
"$WINESERVER" -w
for file in "${shipped[@]}"; do
  if [ ! -f "$programs/$file" ]; then
    echo "the installer did not install $file" >&2
    exit 1
  fi
done
if ! user_path | grep -qF 'C:\Program Files\jokes\bin'; then
  echo "the installer left the programs off the user's PATH" >&2
  exit 1
fi
"$WINE" "$programs/Uninstall.exe" /S
"$WINESERVER" -w
if [ -e "$programs/bin" ] || [ -e "$programs/doc" ] || user_path | grep -qF 'jokes'; then
  echo "the uninstaller left the programs or their PATH entry behind" >&2
  exit 1
fi
echo "windows: installed and removed"
