#pragma once

// For the preloaded shims: whether a descriptor is the run's log. Other
// libraries of the process (the clock's, say) read and cut files of their
// own.

#include <unistd.h>

#include <cstring>
#include <string>

inline bool is_the_log(int fd) {
  char target[4096] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  return length >= 4 && std::strcmp(target + length - 4, "/log") == 0;
}
