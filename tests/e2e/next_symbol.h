#pragma once

#include <dlfcn.h>

// The definition a preloaded shim stands in front of: the next one past the
// shim, the C library's.
template <typename Function>
Function next_symbol(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
