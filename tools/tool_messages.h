#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "collection/wording.h"

inline constexpr const char* PROGRAM = "jokes-collect";

// Every row the tool writes for a user to read fits a terminal this wide.
inline constexpr std::size_t MESSAGE_WIDTH = 80;

// The text with each line longer than MESSAGE_WIDTH columns broken at its
// blanks, in either language; a word wider than a row (a long file name)
// stands on a row of its own.
std::string wrapped(std::string_view text);

// The text, wrapped, on the stream.
void print_wrapped(std::FILE* stream, const std::string& text);

// "jokes-collect: MESSAGE" on standard error, wrapped, every control byte in
// it but its line ends shown as '?': a file name may hold any byte, and the
// terminal must not act on one.
void complain(const std::string& message);

// The name with its control bytes, line ends too, as '?': for names written
// other than through complain.
std::string printable(std::string name);

// "jokes-collect: NAME: " and the system's words for error_number.
void complain(const std::string& name, int error_number);

// printf with the format in the user's language, its lines wrapped.
void print_translated(const char* format, ...) __attribute__((format(TOOL_PRINTF_FORMAT, 1, 2)));
