#pragma once

#include <dlfcn.h>

namespace {

// The definition a preloaded shim stands in front of: the next one past the
// shim, the C library's. Internal to each shim: RTLD_NEXT looks past the
// object the call is made from, so the call must not be bound to another
// preloaded shim's copy of this function.
template <typename Function>
Function next_symbol(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace
