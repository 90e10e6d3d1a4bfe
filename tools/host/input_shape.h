#pragma once

#include <cstddef>

// What the host knows of an open input before it is read; all false and 0
// where it cannot tell.
struct InputShape {
  bool folder = false;
  bool regular = false;  // a regular file, whose size is known
  std::size_t size = 0;  // a regular file's bytes
};
InputShape shape_of_input(int fd);
