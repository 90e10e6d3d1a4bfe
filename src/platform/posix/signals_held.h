#pragma once

#include <csignal>

// Holds a set of signals from construction to destruction: they wait,
// pending, so that no handler runs in the middle of what the main flow
// changes, and come once the guard ends. The program and jokes-collect
// each hold theirs with it.
class SignalsHeld {
 public:
  explicit SignalsHeld(const sigset_t& held) { ::sigprocmask(SIG_BLOCK, &held, &before_); }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  SignalsHeld(SignalsHeld&&) = delete;
  SignalsHeld& operator=(SignalsHeld&&) = delete;

  // The signals held before, which the guard's end holds again.
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_{};
};

// Every signal, for a guard that lets none through.
inline sigset_t all_signals() {
  sigset_t all{};
  sigfillset(&all);
  return all;
}
