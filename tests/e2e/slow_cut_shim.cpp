// Preloaded into runs by the load test: every cut of a file waits a moment
// first, so that runs started together would cut the same end mark if
// nothing made them take turns.

#include <sys/types.h>

#include <ctime>

#include "next_symbol.h"

extern "C" int ftruncate(int fd, off_t length) {
  using Real = int (*)(int, off_t);
  static const auto real = next_symbol<Real>("ftruncate");
  const timespec pause{0, 2'000'000};
  ::nanosleep(&pause, nullptr);
  return real(fd, length);
}
