/*
 * Replays a run's reading on a collection held whole: shows_excerpt counts rows from the dot
 * run_start finds, and starts_cut tests its number.
 */
#include "collection/runs/collection_runs.h"

#include <cstdint>
#include <span>

#include "collection/text_bytes.h"
#include "excerpt/excerpt_rows.h"
#include "excerpt/joke_number.h"

std::span<const std::uint8_t> byte_span(std::string_view bytes) {
  // A code page 866 collection is bytes; char and std::uint8_t share their
  // representation.
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()),  // NOLINT
          bytes.size()};
}

std::optional<RunStart> run_start(std::string_view bytes, std::size_t jump) {
  if (jump >= bytes.size()) {
    return std::nullopt;
  }
  JokeNumberSearch search;
  bool found = false;
  // The count of bytes searched includes the ".", hence the 1 taken off.
  const std::size_t dot =
      jump + search_joke_number(byte_span(bytes.substr(jump)), search, found) - 1;
  if (!found) {
    return std::nullopt;
  }
  std::size_t number = dot;
  // Stops at the jump, as a run sees no digit before it: with "123." at 10 and a jump to 11,
  // number is 11, dot 13, and starts_cut finds the 1 at 10.
  while (number > jump && is_digit(bytes[number - 1])) {
    --number;
  }
  return RunStart{number, dot};
}

bool shows_excerpt(std::string_view bytes, std::size_t dot) {
  std::int16_t lines = 0;
  excerpt_bytes(byte_span(bytes.substr(dot + 1)), lines);
  return lines == EXCERPT_CR_LIMIT;
}

bool starts_cut(std::string_view bytes, std::size_t jump, const RunStart& start) {
  return start.number == jump && jump > 0 && is_digit(bytes[jump - 1]);
}
