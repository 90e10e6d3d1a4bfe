// Preloaded into runs by the break key's tests: the break key comes just as
// each screen write that BREAK_AT_WRITE counts starts (1 for the first write
// to a terminal; "3,4" for two of them). The terminal's own write does then
// what this one does: the handler runs, and the write returns EINTR with
// nothing written, or, with BREAK_WRITE_SHORT set, the count of the half of
// its bytes it took before the signal, as a terminal that drains slowly
// makes it.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "next_symbol.h"

namespace {

bool breaks_at(int write) {
  const char* list = std::getenv("BREAK_AT_WRITE");
  if (list == nullptr) {
    return false;
  }
  const std::string writes = std::string(",") + list + ",";
  return writes.find("," + std::to_string(write) + ",") != std::string::npos;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, std::size_t length) {
  static const auto real = next_symbol<ssize_t (*)(int, const void*, std::size_t)>("write");
  static int writes = 0;
  if (::isatty(fd) == 1 && breaks_at(++writes)) {
    if (std::getenv("BREAK_WRITE_SHORT") != nullptr && length > 1) {
      const ssize_t taken = real(fd, bytes, length / 2);
      std::raise(SIGINT);
      return taken;
    }
    std::raise(SIGINT);
    errno = EINTR;
    return -1;
  }
  return real(fd, bytes, length);
}
