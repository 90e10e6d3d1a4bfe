// Preloaded into runs by the break key's tests: the joke file is read 16
// bytes at a time, as from a slow device, so that the screen is brought up
// to date before each read; and the run is held at the operation HOLD_AT
// names ("open", "close", or the number of a read) until the break key's
// SIGINT comes, typed or sent, which then reaches the program just as that
// operation returns, from where it came. Held, the program waits in
// sigtimedwait, where the test sees it.

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "next_symbol.h"

namespace {

constexpr std::size_t STEP = 16;

int joke_file = -1;
int reads = 0;

bool holds_at(const std::string& operation) {
  const char* hold_at = std::getenv("HOLD_AT");
  return hold_at != nullptr && operation == hold_at;
}

// The signal comes again as it came, its origin kept (the terminal's, or a
// process's), since the program tells a typed break key by it.
void hold_for_the_break_key() {
  sigset_t only_break{};
  sigemptyset(&only_break);
  sigaddset(&only_break, SIGINT);
  sigset_t before{};
  ::sigprocmask(SIG_BLOCK, &only_break, &before);
  const timespec limit{10, 0};
  siginfo_t origin{};
  const bool came = ::sigtimedwait(&only_break, &origin, &limit) == SIGINT;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (came) {
    ::syscall(SYS_rt_tgsigqueueinfo, ::getpid(), ::gettid(), SIGINT, &origin);
  }
}

int opened(const char* name, int fd) {
  if (fd >= 0 && std::strcmp(name, "anech.txt") == 0) {
    joke_file = fd;
    if (holds_at("open")) {
      hold_for_the_break_key();
    }
  }
  return fd;
}

ssize_t was_read(int fd, ssize_t got) {
  if (fd == joke_file && holds_at(std::to_string(++reads))) {
    hold_for_the_break_key();
  }
  return got;
}

std::size_t step(int fd, std::size_t length) {
  return fd == joke_file && length > STEP ? STEP : length;
}

}  // namespace

extern "C" int open(const char* name, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const auto mode = static_cast<mode_t>(va_arg(rest, int));
  va_end(rest);
  static const auto call = next_symbol<int (*)(const char*, int, ...)>("open");
  return opened(name, call(name, flags, mode));
}

// What open() becomes where the build checks its arguments (fortified).
extern "C" int __open_2(const char* name, int flags) {
  static const auto call = next_symbol<int (*)(const char*, int)>("__open_2");
  return opened(name, call(name, flags));
}

extern "C" ssize_t read(int fd, void* buffer, std::size_t length) {
  static const auto call = next_symbol<ssize_t (*)(int, void*, std::size_t)>("read");
  return was_read(fd, call(fd, buffer, step(fd, length)));
}

extern "C" ssize_t pread(int fd, void* buffer, std::size_t length, off_t offset) {
  static const auto call = next_symbol<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
  return was_read(fd, call(fd, buffer, step(fd, length), offset));
}

extern "C" int close(int fd) {
  static const auto call = next_symbol<int (*)(int)>("close");
  const int result = call(fd);
  if (fd == joke_file) {
    joke_file = -1;
    if (holds_at("close")) {
      hold_for_the_break_key();
    }
  }
  return result;
}
