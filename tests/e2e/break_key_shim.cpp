// Preloaded into a run by one test: the first clock reading (the visit log's)
// comes with the break key pressed, as if the user hit Ctrl-C just then, while
// the program is busy rather than waiting in a system call.

#include <csignal>
#include <ctime>

#include "next_symbol.h"

extern "C" std::tm* localtime_r(const std::time_t* time, std::tm* result) {
  using Real = std::tm* (*)(const std::time_t*, std::tm*);
  static const auto real = next_symbol<Real>("localtime_r");
  static bool pressed = false;
  if (!pressed) {
    pressed = true;
    std::raise(SIGINT);
  }
  return real(time, result);
}
