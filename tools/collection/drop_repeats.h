#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collection/encode.h"

// The different jokes of the input in code page 866, kept together in one
// buffer: a million one-line jokes cost little more than their bytes. Each
// joke's lines end with LF, without trailing blanks.
class JokeStore {
 public:
  explicit JokeStore(const Cp866Encoder& encoder) : encoder_(encoder) {}

  // Adds a joke given as UTF-8 lines between LFs, unless the store holds
  // the same joke already: the same characters, however its lines are
  // broken and its blanks spread (then it counts as a repeat, and the first
  // stays).
  void add(std::string_view joke);

  std::size_t size() const { return ends_.size(); }
  // The bytes of all lines with their LFs, and the lines.
  std::size_t bytes() const { return bytes_.size(); }
  std::size_t line_count() const { return lines_; }
  std::string_view lines(std::size_t joke) const;
  std::size_t repeats() const { return repeats_; }
  // Characters of the jokes kept that the code page lacks, now '?'.
  std::size_t replaced() const { return replaced_; }

 private:
  // Whether the joke just encoded after start is new; remembers it if so.
  bool remember(std::size_t start);
  void grow_table();

  const Cp866Encoder& encoder_;
  std::string bytes_;
  std::vector<std::size_t> ends_;
  // Open addressing over the jokes kept: joke index + 1, 0 for a free slot.
  std::vector<std::uint32_t> table_;
  std::size_t lines_ = 0;
  std::size_t repeats_ = 0;
  std::size_t replaced_ = 0;
};
