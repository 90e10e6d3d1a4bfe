// Preloaded into runs by one test: a pager in the same pipeline whose
// settings (echo off) wait for the terminal to drain, and so take effect
// just after a key typed during the program's screen write, before the
// program's handler looks at them. Asked during a write to the terminal
// (which is where the handler runs), the settings show echo off.

#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "next_symbol.h"

namespace {

volatile std::sig_atomic_t in_terminal_write = 0;

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, std::size_t length) {
  static const auto real = next_symbol<ssize_t (*)(int, const void*, std::size_t)>("write");
  const bool terminal = ::isatty(fd) == 1;
  in_terminal_write = terminal ? 1 : 0;
  const ssize_t written = real(fd, bytes, length);
  in_terminal_write = 0;
  return written;
}

extern "C" int tcgetattr(int fd, termios* settings) {
  using Real = int (*)(int, termios*);
  static const auto real = next_symbol<Real>("tcgetattr");
  const int result = real(fd, settings);
  if (result == 0 && in_terminal_write != 0) {
    settings->c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  return result;
}
