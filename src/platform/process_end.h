#pragma once

#include "check_location.h"
#include "platform/failure_code.h"

// How the process ends, the same on every host. Each host's process lifetime
// defines the first two: they put the screen's settings back first.

// Writes the failure report to standard output, then ends the process with
// the code as its status.
[[noreturn]] void stop_with_failure(FailureCode code, CheckLocation location);

// Ends the process with the status. Once called, nothing changes the status.
[[noreturn]] void end_process(int status);

// Ends the run with what it stopped with: the failure report and its code,
// status 255 after the break key, or 0.
[[noreturn]] inline void end_run(FailureCode code, CheckLocation location) {
  if (code != FAILURE_NONE && code != FAILURE_INTERRUPTED) {
    stop_with_failure(code, location);
  }
  end_process(code);
}
