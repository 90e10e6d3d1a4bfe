#include "tool_messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/translation.h"

namespace {

bool is_control(char byte) {
  // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
  // control bytes and UTF-8 names would turn into '?'.
  return static_cast<unsigned char>(byte) < 0x20 || byte == '\x7F';
}

// The columns a line takes on a terminal: one a character.
std::size_t columns_of(std::string_view line) {
  return static_cast<std::size_t>(std::ranges::count_if(
      line, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80; }));
}

// One line as rows within width columns, broken at the blank nearest the
// edge; a word wider than that (a long file name) stays on the row before
// it and ends it.
void wrap_line(std::string_view line, std::size_t width, std::string& out) {
  while (columns_of(line) > width) {
    std::size_t blank = line.find(' ');
    for (std::size_t next = blank;
         next != std::string_view::npos && columns_of(line.substr(0, next)) <= width;
         next = line.find(' ', next + 1)) {
      blank = next;
    }
    if (const std::size_t after = line.find(' ', blank + 1);
        blank != std::string_view::npos &&
        columns_of(line.substr(blank + 1, after - blank - 1)) > width) {
      blank = after;  // the wide word ends the row it starts on
    }
    if (blank == std::string_view::npos || blank == 0) {
      break;
    }
    out.append(line.substr(0, blank));
    out += '\n';
    line.remove_prefix(blank + 1);
  }
  out.append(line);
}

}  // namespace

std::string wrapped(std::string_view text) {
  std::string out;
  for (std::size_t end = 0; (end = text.find('\n')) != std::string_view::npos;
       text.remove_prefix(end + 1)) {
    wrap_line(text.substr(0, end), MESSAGE_WIDTH, out);
    out += '\n';
  }
  wrap_line(text, MESSAGE_WIDTH, out);
  return out;
}

void print_wrapped(std::FILE* stream, const std::string& text) {
  std::fputs(wrapped(text).c_str(), stream);
}

std::string printable(std::string name) {
  std::replace_if(name.begin(), name.end(), is_control, '?');
  return name;
}

void complain(const std::string& message) {
  std::string shown = message;
  std::replace_if(
      shown.begin(), shown.end(), [](char byte) { return byte != '\n' && is_control(byte); }, '?');
  print_wrapped(stderr, std::string(PROGRAM) + ": " + shown + "\n");
}

void complain(const std::string& name, int error_number) {
  complain(name + ": " + std::strerror(error_number));
}

void print_translated(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  std::va_list arguments;
  va_start(arguments, format);
  // The analyzer loses va_start's effect across the macro here.
  const std::string text =
      vformatted(translated(format), arguments);  // NOLINT(clang-analyzer-valist.Uninitialized)
  va_end(arguments);
  print_wrapped(stdout, text);
}
