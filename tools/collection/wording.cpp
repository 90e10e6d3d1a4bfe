#include "collection/wording.h"

#include <cstdarg>
#include <cstdio>

#include "host/translation.h"

std::string count_of(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + translated_count(count, one, many);
}

std::string number_list(const std::vector<std::size_t>& numbers) {
  std::string list;
  for (const std::size_t number : numbers) {
    list += (list.empty() ? "" : ", ") + std::to_string(number);
  }
  return list;
}

// A C-style variadic function, for the compiler's check of the arguments
// against the format.
std::string formatted(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  // The analyzer loses va_start's mark on the list once va_copy has read it.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The terminating NUL goes to the place std::string keeps for it.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}
