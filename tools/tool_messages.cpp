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

void print_translated(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  std::va_list arguments;
  va_start(arguments, format);
  // The analyzer loses va_start's effect across the macro here.
  std::vprintf(translated(format), arguments);  // NOLINT(clang-analyzer-valist.Uninitialized)
  va_end(arguments);
}
