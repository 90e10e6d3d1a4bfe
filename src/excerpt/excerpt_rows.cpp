/*
 * Measures how much of a block the excerpt shows, the caller's CR count carrying over between
 * blocks.
 */
#include "excerpt/excerpt_rows.h"

#include <algorithm>

std::size_t excerpt_bytes(std::span<const std::uint8_t> bytes, std::int16_t& lines) {
  std::size_t at = 0;
  while (lines < EXCERPT_CR_LIMIT) {
    const auto cr =
        std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), EXCERPT_ROW_END);
    if (cr == bytes.end()) {
      return bytes.size();
    }
    // One past the CR, so the next search cannot count it again.
    at = static_cast<std::size_t>(cr - bytes.begin()) + 1;
    ++lines;
  }
  return at;
}
