#include <fcntl.h>
#include <unistd.h>

#include "host/input_open.h"

int open_input(const std::string& name) {
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_standard_input() {
  return STDIN_FILENO;
}
