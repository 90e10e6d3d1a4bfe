#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collection/letter_index.h"

// The different jokes of the input, kept together in one buffer: a million
// one-line jokes cost little more than their bytes.
class JokeStore {
 public:
  // Keeps a joke given as lines each ending with LF (as encode_joke writes
  // them), unless the store holds the same joke already: the same
  // characters, however its lines are broken and its blanks spread, as long
  // as a blank parts the same words (see JokeLetters; then it counts as a
  // repeat, the first stays, and this returns false).
  bool add(std::string_view joke);

  std::size_t size() const { return ends_.size(); }
  // The bytes of all lines with their LFs, and the lines.
  std::size_t bytes() const { return bytes_.size(); }
  std::size_t line_count() const { return lines_; }
  std::string_view lines(std::size_t joke) const;
  std::size_t repeats() const { return repeats_; }

 private:
  // Whether the joke just added after start is new; remembers it if so.
  bool remember(std::size_t start);

  std::string bytes_;
  std::vector<std::size_t> ends_;
  LetterIndex index_;
  std::size_t lines_ = 0;
  std::size_t repeats_ = 0;
};
