// Preloaded into runs by the log's window tests: SIGTERM, or the signal
// SHIM_SIGNAL names, arrives right after the log's end mark is cut, as when
// the user closes the window or presses Ctrl-Z just then.

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "next_symbol.h"
#include "the_log_fd.h"

extern "C" int ftruncate(int fd, off_t length) {
  using Real = int (*)(int, off_t);
  static const auto real = next_symbol<Real>("ftruncate");
  const int result = real(fd, length);
  if (is_the_log(fd)) {
    const char* signal = std::getenv("SHIM_SIGNAL");
    std::raise(signal != nullptr ? std::atoi(signal) : SIGTERM);
  }
  return result;
}
