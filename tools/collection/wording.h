#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

// The words the tool says, put together: a stage makes its messages with
// these, and the command line says them.

// The count with its noun in the form that fits: "1 joke", "2 jokes", in the
// user's language.
std::string count_of(std::size_t count, const char* one, const char* many);

// Numbers one after another: "2079, 4410, 5120".
std::string number_list(const std::vector<std::size_t>& numbers);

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

// The same, its arguments given as a list.
std::string vformatted(const char* format, std::va_list arguments);
