#!/bin/sh
# hardened.sh READELF PROGRAM...: fails when a built program lacks any of the
# hardening it is built with: a position-independent executable, relocations
# resolved at start (BIND_NOW) and then read-only (RELRO), the stack
# protector, and the checked string and memory functions.
set -eu
readelf="$1"
shift
failed=0
lacks() {
  echo "$1 lacks $2"
  failed=1
}
for program in "$@"; do
  header="$("$readelf" -hW "$program")"
  segments="$("$readelf" -lW "$program")"
  dynamic="$("$readelf" -dW "$program")"
  symbols="$("$readelf" --dyn-syms -W "$program" | awk '{ print $8 }')"
  # A program loaded at any address: a shared object's type, and a loader.
  if ! printf '%s\n' "$header" | grep -Eq 'Type: +DYN' ||
    ! printf '%s\n' "$segments" | grep -q ' INTERP '; then
    lacks "$program" "PIE"
  fi
  if ! printf '%s\n' "$dynamic" | grep -Eq '\(BIND_NOW\)|\(FLAGS\) .*BIND_NOW|\(FLAGS_1\) .*NOW'; then
    lacks "$program" "BIND_NOW (-z now)"
  fi
  if ! printf '%s\n' "$segments" | grep -q ' GNU_RELRO '; then
    lacks "$program" "RELRO (-z relro)"
  fi
  if ! printf '%s\n' "$symbols" | grep -q '^__stack_chk_fail'; then
    lacks "$program" "the stack protector (__stack_chk_fail)"
  fi
  if ! printf '%s\n' "$symbols" | grep -v '^__stack_chk_fail' | grep -Eq '^__[a-z0-9_]+_chk(@|$)'; then
    lacks "$program" "checked functions (_FORTIFY_SOURCE: no __*_chk)"
  fi
done
exit "$failed"
