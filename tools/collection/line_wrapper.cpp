#include "collection/line_wrapper.h"

#include <algorithm>

namespace {

constexpr std::string_view BLANKS = " \t";
constexpr std::string_view LINE_END = "\r\n";

// The row being filled: how many columns it holds, and whether any of them
// is the line's own text rather than the number before it.
struct Row {
  std::size_t column;
  bool has_text;
};

void new_row(Row& row, std::string& out) {
  out += LINE_END;
  row = {0, false};
}

void place(std::string_view text, Row& row, std::string& out) {
  out += text;
  row.column += text.size();
  row.has_text = row.has_text || !text.empty();
}

// A word that fits no row whole: as much as fits on each row in turn.
void split_word(std::string_view word, std::size_t width, Row& row, std::string& out) {
  while (row.column + word.size() > width) {
    if (row.column >= width) {
      new_row(row, out);
    }
    const std::size_t fits = width - row.column;
    place(word.substr(0, fits), row, out);
    word.remove_prefix(fits);
    if (!word.empty()) {
      new_row(row, out);
    }
  }
  place(word, row, out);
}

}  // namespace

void wrap_line(std::string_view line, std::size_t width, std::size_t used, std::string& out) {
  if (width == 0) {
    out += line;
    out += LINE_END;
    return;
  }
  Row row{used, false};
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t word_start = line.find_first_not_of(BLANKS, at);
    if (word_start == std::string_view::npos) {
      break;  // blanks at the end of the line are dropped
    }
    const std::size_t word_end = std::min(line.find_first_of(BLANKS, word_start), line.size());
    const std::string_view gap = line.substr(at, word_start - at);
    const std::string_view word = line.substr(word_start, word_end - word_start);
    at = word_end;
    if (row.column + gap.size() + word.size() <= width) {
      place(gap, row, out);
      place(word, row, out);
      continue;
    }
    // The break goes at the gap, which is dropped. Only a word wider than a
    // whole row is split, from where the line's own text would start.
    if (word.size() <= width ? row.column > 0 : row.has_text) {
      new_row(row, out);
    }
    split_word(word, width, row, out);
  }
  out += LINE_END;
}
