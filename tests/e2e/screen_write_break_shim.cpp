// Preloaded into runs by one test: the break key comes just as the screen
// write that BREAK_AT_WRITE counts (1 for the first write to a terminal)
// starts. The terminal's own write does then what this one does: the
// handler runs, and the write returns EINTR with nothing written.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "next_symbol.h"

extern "C" ssize_t write(int fd, const void* bytes, std::size_t length) {
  static const auto real = next_symbol<ssize_t (*)(int, const void*, std::size_t)>("write");
  static int writes = 0;
  const char* break_at = std::getenv("BREAK_AT_WRITE");
  if (break_at != nullptr && ::isatty(fd) == 1 && ++writes == std::atoi(break_at)) {
    std::raise(SIGINT);
    errno = EINTR;
    return -1;
  }
  return real(fd, bytes, length);
}
