#pragma once

#include <cstddef>
#include <string>

#include "collection/wording.h"

inline constexpr const char* PROGRAM = "jokes-collect";

// "jokes-collect: MESSAGE" on standard error, every control byte in it but
// its line ends shown as '?': a file name may hold any byte, and the
// terminal must not act on one.
void complain(const std::string& message);

// The name with its control bytes, line ends too, as '?': for names written
// other than through complain.
std::string printable(std::string name);

// "jokes-collect: NAME: " and the system's words for error_number.
void complain(const std::string& name, int error_number);

// printf with the format in the user's language.
void print_translated(const char* format, ...) __attribute__((format(TOOL_PRINTF_FORMAT, 1, 2)));
