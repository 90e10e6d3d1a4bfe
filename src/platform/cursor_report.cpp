#include "platform/cursor_report.h"

namespace {

// Reads decimal digits at bytes[at]; returns the index after them, or 0 if
// there are none (index 0 can never follow a number).
std::size_t read_number(const char* bytes, std::size_t length, std::size_t at, int& value) {
  const std::size_t start = at;
  value = 0;
  while (at < length && bytes[at] >= '0' && bytes[at] <= '9' && value < 10000) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  return at == start ? 0 : at;
}

int report_at(const char* bytes, std::size_t length, std::size_t at) {
  if (at + 1 >= length || bytes[at] != '\x1b' || bytes[at + 1] != '[') {
    return -1;
  }
  int row = 0;
  int column = 0;
  std::size_t next = read_number(bytes, length, at + 2, row);
  if (next == 0 || next >= length || bytes[next] != ';') {
    return -1;
  }
  next = read_number(bytes, length, next + 1, column);
  if (next == 0 || next >= length || bytes[next] != 'R' || column < 1) {
    return -1;
  }
  return column - 1;
}

}  // namespace

int parse_cursor_report(const char* bytes, std::size_t length) {
  for (std::size_t at = 0; at < length; ++at) {
    const int column = report_at(bytes, length, at);
    if (column >= 0) {
      return column;
    }
  }
  return -1;
}
