#pragma once

#include <csignal>

// Set by the break key (SIGINT) and by nothing else; the console writer tests
// and clears it after each flush.
struct BreakFlag {
  volatile std::sig_atomic_t raised = 0;
};

// The process's one break flag, set by the SIGINT handler.
BreakFlag& break_key();

// SIGINT only raises the flag and interrupts a blocked call; SIGTERM and SIGHUP
// end the run at once with status 255, the terminal restored. (SIGPIPE is
// ignored only where output can meet a pipe: see the terminal and the report.)
void install_signal_handlers();
