#include "tool_messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/translation.h"

namespace {

bool is_control(char byte) {
  return static_cast<unsigned char>(byte) < 0x20 || byte == '\x7F';
}

}  // namespace

std::string printable(std::string name) {
  std::replace_if(name.begin(), name.end(), is_control, '?');
  return name;
}

void complain(const std::string& message) {
  std::string shown = message;
  std::replace_if(
      shown.begin(), shown.end(), [](char byte) { return byte != '\n' && is_control(byte); }, '?');
  std::fprintf(stderr, "%s: %s\n", PROGRAM, shown.c_str());
}

void complain(const std::string& name, int error_number) {
  complain(name + ": " + std::strerror(error_number));
}

std::string count_of(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + translated_count(count, one, many);
}

// A C-style variadic function, for the compiler's check of the arguments
// against the format.
std::string formatted(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The terminating NUL goes to the place std::string keeps for it.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

void print_translated(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  std::va_list arguments;
  va_start(arguments, format);
  std::vprintf(translated(format), arguments);
  va_end(arguments);
}
