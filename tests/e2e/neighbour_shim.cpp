// Preloaded into a run by one test: right after the run has read the log's
// tail, another program that takes no lock changes the log, as a shell's
// ": > log" (NEIGHBOUR_EMPTIES) or "echo x >> log" does.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

#include "next_symbol.h"
#include "the_log_fd.h"

namespace {

void change_the_log() {
#ifdef NEIGHBOUR_EMPTIES
  const int fd = ::open("log", O_WRONLY | O_TRUNC);
#else
  const int fd = ::open("log", O_WRONLY | O_APPEND);
  if (::write(fd, "x\r\n", 3) != 3) {
    std::abort();  // the test would take the log for the program's
  }
#endif
  ::close(fd);
}

}  // namespace

extern "C" ssize_t pread64(int fd, void* buffer, size_t length, off_t offset) {
  using Real = ssize_t (*)(int, void*, size_t, off_t);
  static const auto real = next_symbol<Real>("pread64");
  const ssize_t result = real(fd, buffer, length, offset);
  static bool changed = false;
  if (!changed && is_the_log(fd)) {
    changed = true;
    change_the_log();
  }
  return result;
}

extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
  return pread64(fd, buffer, length, offset);
}
