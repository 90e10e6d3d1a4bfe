/*
 * Measures joke numbers and cuts text into rows, remembering between rows only whether the last
 * was blank.
 */
#include "collection/format/joke_starts.h"

#include <algorithm>

#include "collection/text_bytes.h"

namespace {

constexpr std::string_view DIGITS = "0123456789";

}  // namespace

std::size_t number_length(std::string_view line) {
  const std::size_t digits = line.find_first_not_of(DIGITS);
  if (digits == 0 || digits == std::string_view::npos || line[digits] != '.') {
    return 0;
  }
  if (line.size() == digits + 1) {
    return digits + 1;
  }
  if (DIGITS.find(line[digits + 1]) != std::string_view::npos) {
    return 0;
  }
  // One space after the dot belongs to the number: "7. Text" gives 3, and so does "13.Text".
  return line[digits + 1] == ' ' ? digits + 2 : digits + 1;
}

TextRow row_at(std::string_view text, std::size_t at) {
  const std::size_t line_end = std::min(text.find('\n', at), text.size());
  // Without the first test, an empty row could look at a byte before its own start.
  const std::size_t end = line_end > at && text[line_end - 1] == '\r' ? line_end - 1 : line_end;
  // Without a final LF, next is one past the text's size.
  return {at, end, line_end + 1};
}

std::size_t JokeStarts::next_row(std::string_view row) {
  const std::size_t length = after_blank_ ? number_length(row) : 0;
  after_blank_ = is_blank_line(row);
  return length;
}
