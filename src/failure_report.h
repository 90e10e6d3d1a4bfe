#pragma once

#include <cstddef>

#include "check_location.h"
#include "platform/failure_code.h"

// "Runtime error NNN at 0000:XXXX." and CR LF.
inline constexpr std::size_t FAILURE_REPORT_SIZE = 33;

// Writes the report into the buffer.
void format_failure_report(FailureCode code, CheckLocation location,
                           char (&report)[FAILURE_REPORT_SIZE]);
