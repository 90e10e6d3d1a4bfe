// Preloaded into runs by one test: as the failure report's first bytes are
// written, SIGQUIT and SIGTERM arrive; as the program ends, the break key
// and SIGTERM; as if the user pressed Ctrl-\ or Ctrl-C and the session
// closed at that very moment.

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "next_symbol.h"

extern "C" ssize_t write(int fd, const void* bytes, std::size_t length) {
  using Real = ssize_t (*)(int, const void*, std::size_t);
  static const auto real = next_symbol<Real>("write");
  const ssize_t written = real(fd, bytes, length);
  constexpr char REPORT[] = "Runtime error";
  if (fd == STDOUT_FILENO && length >= sizeof REPORT - 1 &&
      std::memcmp(bytes, REPORT, sizeof REPORT - 1) == 0) {
    std::raise(SIGQUIT);
    std::raise(SIGTERM);
  }
  return written;
}

extern "C" [[noreturn]] void _exit(int status) {
  using Real = void (*)(int);
  static const auto real = next_symbol<Real>("_exit");
  static bool raised = false;
  if (!raised) {
    raised = true;
    std::raise(SIGINT);
    std::raise(SIGTERM);
  }
  real(status);
  __builtin_unreachable();
}
