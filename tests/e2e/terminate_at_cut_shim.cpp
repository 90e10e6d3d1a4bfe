// Preloaded into a run by one test: SIGTERM arrives right after the log's
// end mark is cut, as when the user closes the window just then.

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>

#include "the_log_fd.h"

extern "C" int ftruncate(int fd, off_t length) {
  using Real = int (*)(int, off_t);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "ftruncate"));
  const int result = real(fd, length);
  if (is_the_log(fd)) {
    std::raise(SIGTERM);
  }
  return result;
}
