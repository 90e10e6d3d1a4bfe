// fstat is the C library's on both hosts (MinGW's too), and says the same of
// a folder and a regular file's size: one definition serves both.

#include <sys/stat.h>

#include "host/input_shape.h"

InputShape shape_of_input(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    return {};
  }
  const bool regular = S_ISREG(status.st_mode);
  return {.folder = S_ISDIR(status.st_mode),
          .regular = regular,
          .size = regular ? static_cast<std::size_t>(status.st_size) : 0};
}
