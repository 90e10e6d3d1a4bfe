#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Whether two texts are the same joke: the same characters as JokeLetters
// tells them, so that a joke whose lines break elsewhere (after a hyphen,
// say, or a wider number) or whose blanks spread otherwise is the same joke,
// while a blank that parts two words still counts.
bool same_letters(std::string_view one, std::string_view other);

// Texts told apart by same_letters, each known by its number in the
// caller's list: the index keeps the numbers only, the caller the texts, so
// that a million jokes cost a few bytes each beside their own.
class LetterIndex {
 public:
  using TextOf = std::function<std::string_view(std::uint32_t)>;

  // The number of the text remembered with the same letters as text; if
  // there is none, remembers text as number `number` (the count of those
  // remembered so far) and returns that. text_of gives each remembered text.
  std::uint32_t find_or_add(std::string_view text, std::uint32_t number, const TextOf& text_of);

 private:
  void grow(const TextOf& text_of);

  // Open addressing over the texts remembered: number + 1, 0 for a free slot.
  std::vector<std::uint32_t> table_;
  std::size_t count_ = 0;
};
