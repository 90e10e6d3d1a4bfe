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

// The count with its noun in the form that fits: "1 joke", "2 jokes".
std::string count_of(std::size_t count, const char* one, const char* many);
