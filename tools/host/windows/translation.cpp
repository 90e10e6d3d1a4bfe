#include "host/translation.h"

// No catalog on Windows: the messages stay English.

void start_translation(const char* /*domain*/) {}

const char* translated(const char* text) {
  return text;
}

const char* translated_count(std::size_t count, const char* one, const char* many) {
  return count == 1 ? one : many;
}
