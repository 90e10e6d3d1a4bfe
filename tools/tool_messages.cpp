#include "tool_messages.h"

#include <cstdio>
#include <cstring>

void complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
}

void complain(const std::string& name, int error_number) {
  complain(name + ": " + std::strerror(error_number));
}

std::string count_of(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}
