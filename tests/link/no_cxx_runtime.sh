#!/bin/sh
# no_cxx_runtime.sh READELF NM PROGRAM: fails when PROGRAM needs a library
# besides the C library, or holds a copy of the C++ runtime's code: its
# exception support, the unwinder, operator new and delete, the throw
# helpers of the standard containers, type information, the demangler.
set -eu
readelf="$1"
nm="$2"
program="$3"

needed="$("$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')"
if [ "$needed" != "libc.so.6 " ]; then
  echo "$program needs: $needed(libc.so.6 alone was expected)"
  exit 1
fi

# The C library's own __cxa_ functions (the exit handlers) are no runtime.
runtime="$({ "$nm" "$program" 2>/dev/null || true; "$nm" -D "$program"; } | awk '{ print $NF }' |
  grep -E '^(__cxa_|_Unwind_|__gxx_personality|__gcc_personality|_Zn[wa]|_Zd[la]|_ZSt[0-9]+__throw_|_ZSt9terminate|_ZT[IS]|_ZN10__cxxabiv1|d_print_)' |
  grep -Ev '^__cxa_(finalize|atexit|thread_atexit_impl)(@|$)' | sort -u || true)"
if [ -n "$runtime" ]; then
  echo "$program holds the C++ runtime's code:"
  echo "$runtime"
  exit 1
fi
