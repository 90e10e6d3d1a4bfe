// Preloaded into a run by one test: as the program ends, the break key and
// SIGTERM arrive, as if the user pressed Ctrl-C and the session closed at
// that very moment.

#include <dlfcn.h>

#include <csignal>

extern "C" [[noreturn]] void _exit(int status) {
  using Real = void (*)(int);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "_exit"));
  static bool raised = false;
  if (!raised) {
    raised = true;
    std::raise(SIGINT);
    std::raise(SIGTERM);
  }
  real(status);
  __builtin_unreachable();
}
