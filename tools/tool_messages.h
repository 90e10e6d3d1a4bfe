#pragma once

#include <cstddef>
#include <string>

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

// The count with its noun in the form that fits: "1 joke", "2 jokes", in the
// user's language.
std::string count_of(std::size_t count, const char* one, const char* many);

// The printf format filled in: messages are formats, so that a translation
// may put the names and numbers where its language wants them.
// MinGW's C++ library brings its own printf family, which knows %zu, in
// place of the system's.
#if defined(__MINGW32__)
#define TOOL_PRINTF_FORMAT gnu_printf
#else
#define TOOL_PRINTF_FORMAT printf
#endif
std::string formatted(const char* format, ...) __attribute__((format(TOOL_PRINTF_FORMAT, 1, 2)));

// printf with the format in the user's language.
void print_translated(const char* format, ...) __attribute__((format(TOOL_PRINTF_FORMAT, 1, 2)));
