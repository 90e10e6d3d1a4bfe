#pragma once

#include <cstddef>
#include <string_view>

// How many bytes of a line of a collection its joke number takes, where a
// number after an empty line starts a joke: "7. " before the joke's text,
// "7." alone or before text (old hand-typed collections wrote "13.Text");
// 0 when the line starts no joke. Digits after the "." make a decimal
// ("1.5 kg"), not a number. Any number counts, not only the next one: old
// collections were cut, joined and edited by hand, and their numbers skip
// or start again.
std::size_t number_length(std::string_view line);

// One row of a text: from start to end, before its line end (LF, CR LF, or
// a CR that ends the text); the next row starts at next.
struct TextRow {
  std::size_t start;
  std::size_t end;
  std::size_t next;
};

// The row that starts at `at`, which is inside text.
TextRow row_at(std::string_view text, std::size_t at);

// Where jokes start as a collection is read, by whatever reads one (the
// split, the check, the numbering that keeps a joke's own list in it): at a
// row that starts with a joke number (number_length) after a blank row, or
// first of all. Fed the rows in order, line ends left out.
class JokeStarts {
 public:
  // after_blank: whether the row before the first one fed is blank (or
  // there is none).
  explicit JokeStarts(bool after_blank = true) : after_blank_(after_blank) {}

  // How many bytes of row its joke number takes when it starts a joke; 0
  // when it does not.
  std::size_t next_row(std::string_view row);

 private:
  bool after_blank_;
};
