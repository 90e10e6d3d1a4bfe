// Preloaded into runs by the log's window tests: SIGTERM, or the signal
// SHIM_SIGNAL names, arrives right after the log's end mark is cut, as when
// the user closes the window or presses Ctrl-Z just then.

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Other libraries of the process (the clock's, say) cut files of their own.
bool is_the_log(int fd) {
  char target[4096] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  return length >= 4 && std::strcmp(target + length - 4, "/log") == 0;
}

}  // namespace

extern "C" int ftruncate(int fd, off_t length) {
  using Real = int (*)(int, off_t);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "ftruncate"));
  const int result = real(fd, length);
  if (is_the_log(fd)) {
    const char* signal = std::getenv("SHIM_SIGNAL");
    std::raise(signal != nullptr ? std::atoi(signal) : SIGTERM);
  }
  return result;
}
