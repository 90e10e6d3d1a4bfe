// Preloaded into runs by one test: Ctrl-\ or Ctrl-Z comes just as the
// program puts the terminal's settings back at its end (its second change of
// them), where every signal is held. The program waits here for the key,
// which the user types meanwhile, and leaves its signal waiting as the
// terminal sent it.

#include <signal.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include "next_symbol.h"

namespace {

void wait_for_the_key() {
  sigset_t keys{};
  sigemptyset(&keys);
  sigaddset(&keys, SIGQUIT);
  sigaddset(&keys, SIGTSTP);
  siginfo_t origin{};
  const int signal = ::sigwaitinfo(&keys, &origin);
  if (signal > 0) {
    // To itself, a process may send a signal under any origin.
    ::syscall(SYS_rt_tgsigqueueinfo, ::getpid(), ::gettid(), signal, &origin);
  }
}

}  // namespace

extern "C" int tcsetattr(int fd, int when, const termios* settings) {
  using Real = int (*)(int, int, const termios*);
  static const auto real = next_symbol<Real>("tcsetattr");
  static int calls = 0;
  if (++calls == 2) {
    wait_for_the_key();
  }
  return real(fd, when, settings);
}
