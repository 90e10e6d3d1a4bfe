#pragma once

#include <cstddef>

#include "check_location.h"
#include "platform/failure_code.h"

// "Runtime error NNN at 0000:XXXX." and CR LF.
inline constexpr std::size_t FAILURE_REPORT_SIZE = 33;

// Writes the report into the buffer and returns its length.
std::size_t format_failure_report(FailureCode code, CheckLocation location,
                                  char (&report)[FAILURE_REPORT_SIZE]);

// Writes the report to standard output and ends the process with the code.
[[noreturn]] void stop_with_failure(FailureCode code, CheckLocation location);
