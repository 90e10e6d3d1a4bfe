// Preloaded into runs by one test: the break key comes just as the program
// puts the terminal's settings back at its end (its second change of them),
// after its last check for a break, where every signal is held.

#include <termios.h>

#include <csignal>

#include "next_symbol.h"

extern "C" int tcsetattr(int fd, int when, const termios* settings) {
  using Real = int (*)(int, int, const termios*);
  static const auto real = next_symbol<Real>("tcsetattr");
  static int calls = 0;
  if (++calls == 2) {
    std::raise(SIGINT);
  }
  return real(fd, when, settings);
}
