#include "excerpt/joke_number.h"

std::size_t search_joke_number(std::span<const std::uint8_t> bytes, JokeNumberSearch& search,
                               bool& found) {
  found = false;
  // Pointers, not indexes: a checked index costs a test on every byte.
  const std::uint8_t* const start = bytes.data();
  const std::uint8_t* const end = start + bytes.size();
  const std::uint8_t* at = start;
  while (at != end) {
    if (!search.in_digits) {
      while (at != end && !is_digit(*at)) {
        ++at;
      }
      if (at == end) {
        break;
      }
      search.number.clear();
      search.in_digits = true;
    }
    const std::uint8_t* const digits = at;
    while (at != end && is_digit(*at)) {
      ++at;
    }
    // The digits are kept only for a number, or for a run the block cuts
    // short: most runs (a year, a count) end otherwise and cost no copy.
    if (at == end) {
      search.number.append({digits, at});
      break;
    }
    search.in_digits = false;
    if (*at++ == '.') {
      search.number.append({digits, at});
      found = true;
      break;
    }
  }
  return static_cast<std::size_t>(at - start);
}
