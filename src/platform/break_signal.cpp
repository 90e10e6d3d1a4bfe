/*
 * SIGINT merely raises a flag for other code to poll, while SIGTERM and SIGHUP end the process
 * inside their handler.
 */
#include "platform/break_signal.h"

#include <cerrno>

#include "platform/failure_code.h"
#include "platform/interrupted_call.h"
#include "platform/process_exit.h"

namespace {

BreakFlag BREAK_KEY;

extern "C" void on_break(int /*signal*/) {
  BREAK_KEY.raised = 1;
}

extern "C" void on_hang_up_or_terminate(int /*signal*/) {
  end_process_now(FAILURE_INTERRUPTED);
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // The EINTR is what lets a blocked caller reach on_interrupted_call().
  action.sa_flags = 0;  // no SA_RESTART: a blocked call must come back with EINTR
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

BreakFlag& break_key() {
  return BREAK_KEY;
}

void install_signal_handlers() {
  handle(SIGINT, on_break);
  handle(SIGTERM, on_hang_up_or_terminate);
  handle(SIGHUP, on_hang_up_or_terminate);
}

// Returning means the flag was still 0, so another signal interrupted the call and it can be
// repeated.
void on_interrupted_call() {
  if (BREAK_KEY.raised != 0) {
    end_process_now(FAILURE_INTERRUPTED);
  }
}
