#pragma once

#include "check_location.h"
#include "platform/console_writer.h"
#include "platform/failure_code.h"

// Why the run is to end early, carried back from the step that saw it to
// end_run(), which ends the process; no step ends it itself. An empty Stop
// means "go on"; FAILURE_BREAK means the break key: status 255 and no
// failure report.
struct Stop {
  FailureCode code = FAILURE_NONE;
  CheckLocation location = CheckLocation::NONE;

  constexpr explicit operator bool() const { return code != FAILURE_NONE; }
};

// The check after a file operation: a pending error becomes the run's stop.
constexpr Stop check_io(FailureCode pending, CheckLocation location) {
  return pending == FAILURE_NONE ? Stop{} : Stop{pending, location};
}

// The check that ends a screen statement: the writer reports no errors, so
// the only way a screen statement stops the run is the break key.
inline Stop check_break_key(ConsoleWriter& writer) {
  return writer.draw_break_if_pressed() ? Stop{FAILURE_BREAK} : Stop{};
}
