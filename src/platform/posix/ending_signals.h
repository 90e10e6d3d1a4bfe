#pragma once

#include <csignal>

// The signals whose default action ends the process and that come from
// outside it: the program and jokes-collect each act on every one of them
// before the process can end. The process's own faults (SIGSEGV and the
// like) are not here: they cannot wait. Nor is the file size limit's
// SIGXFSZ, which each ignores to see a failed write instead. Some systems
// lack a few of them (SIGPWR and SIGSTKFLT are Linux's; some have no
// real-time signals), so each of those is listed where it exists.
inline constexpr int LISTED_ENDING_SIGNALS[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
    SIGUSR1,   SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Calls use(signal) for every ending signal, the real-time ones included.
template <typename Use>
void for_each_ending_signal(Use use) {
  for (const int signal : LISTED_ENDING_SIGNALS) {
    use(signal);
  }
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    use(signal);
  }
#endif
}

// The set of every ending signal.
inline sigset_t ending_signal_set() {
  sigset_t set{};
  sigemptyset(&set);
  for_each_ending_signal([&set](int signal) { sigaddset(&set, signal); });
  return set;
}
