/*
 * Thin wrappers over the POSIX calls, joined by the bare descriptor they pass along; POSIX has no
 * text mode, so bytes arrive unchanged without further setting.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/input_open.h"

int open_input(const std::string& name) {
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_standard_input() {
  return STDIN_FILENO;
}

std::ptrdiff_t read_input_bytes(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0 || errno != EINTR) {
      return got;
    }
  }
}

void close_input(int fd) {
  ::close(fd);
}

bool progress_shows() {
  return ::isatty(STDERR_FILENO) == 1;
}
