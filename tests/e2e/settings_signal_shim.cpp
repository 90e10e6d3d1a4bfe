// Preloaded into runs by one test: the signal SHIM_SIGNAL names arrives just
// as the program first asks for the terminal's settings, after it has seen
// that it is in the foreground, as a Ctrl-Z or a continue may come then.

#include <termios.h>

#include <csignal>
#include <cstdlib>

#include "next_symbol.h"

extern "C" int tcgetattr(int fd, termios* settings) {
  using Real = int (*)(int, termios*);
  static const auto real = next_symbol<Real>("tcgetattr");
  static bool raised = false;
  if (!raised) {
    raised = true;
    const char* signal = std::getenv("SHIM_SIGNAL");
    std::raise(signal != nullptr ? std::atoi(signal) : SIGCONT);
  }
  return real(fd, settings);
}
