// Preloaded into runs by one test: the break key comes after the run's last
// break check, where nothing more is drawn: just as the failure report is
// written to standard output, or, once the "..." is drawn, just as the
// process holds every signal to end (with BREAK_WHILE_HELD set, just after
// it does, so that the break key waits, held).

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "next_symbol.h"

namespace {

bool excerpt_drawn = false;

bool holds(const void* bytes, std::size_t length, const char* text) {
  return ::memmem(bytes, length, text, std::strlen(text)) != nullptr;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, std::size_t length) {
  static const auto real = next_symbol<ssize_t (*)(int, const void*, std::size_t)>("write");
  if (fd == STDOUT_FILENO && holds(bytes, length, "Runtime error")) {
    std::raise(SIGINT);
  }
  const ssize_t written = real(fd, bytes, length);
  if (::isatty(fd) == 1 && holds(bytes, length, "...")) {
    excerpt_drawn = true;
  }
  return written;
}

extern "C" int sigprocmask(int how, const sigset_t* set, sigset_t* before) {
  static const auto real = next_symbol<int (*)(int, const sigset_t*, sigset_t*)>("sigprocmask");
  if (!excerpt_drawn || how != SIG_BLOCK || set == nullptr || sigismember(set, SIGINT) != 1) {
    return real(how, set, before);
  }
  excerpt_drawn = false;
  if (std::getenv("BREAK_WHILE_HELD") == nullptr) {
    std::raise(SIGINT);
    return real(how, set, before);
  }
  const int result = real(how, set, before);
  std::raise(SIGINT);
  return result;
}
