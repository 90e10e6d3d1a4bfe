#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
