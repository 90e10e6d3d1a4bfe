#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/input_open.h"

// The C library opens files in text mode unless told: CR LF would become LF
// and a Ctrl-Z byte would end the input. A folder cannot be opened at all,
// and would be reported as access denied.
int open_input(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  return ::open(name.c_str(), O_RDONLY | O_BINARY);
}

int open_standard_input() {
  ::_setmode(STDIN_FILENO, O_BINARY);
  return STDIN_FILENO;
}

// The console's reads are not interrupted by signals: Ctrl+C comes as an
// event on a thread of its own.
std::ptrdiff_t read_input_bytes(int fd, char* into, std::size_t size) {
  return ::_read(fd, into, static_cast<unsigned>(size));
}

void close_input(int fd) {
  ::_close(fd);
}

bool progress_shows() {
  return ::_isatty(_fileno(stderr)) != 0;
}
