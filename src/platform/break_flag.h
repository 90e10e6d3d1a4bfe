#pragma once

#include <csignal>

// Set by the break key and by nothing else. The console writer tests and
// clears it after each flush; the excerpt tests it after each file read.
struct BreakFlag {
  volatile std::sig_atomic_t raised = 0;
};
