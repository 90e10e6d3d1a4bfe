#pragma once

#include <atomic>

// Set by the break key and by nothing else. The console writer tests and
// clears it after each flush; the excerpt tests it after each file
// operation, and stops, leaving it for the run's end to take. It
// is set from a signal handler, or on some hosts from a thread of their own,
// so it is a lock-free atomic.
struct BreakFlag {
  std::atomic<int> raised = 0;
  // The terminal itself showed a break key as "^C" when it was typed (its
  // echo was on): the writer's break check then draws only the line end.
  // Taken back with raised.
  std::atomic<int> shown = 0;
  static_assert(std::atomic<int>::is_always_lock_free);
};
