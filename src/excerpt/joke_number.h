#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "byte_string.h"

// Where a joke number starts: the first run of digits ended by ".", looked
// for from wherever the jump landed. The bytes may come a block at a time,
// so the search keeps what it has seen of a run that a block cut short.
struct JokeNumberSearch {
  ByteString number;       // the run's digits and the byte that ended it
  bool in_digits = false;  // the last byte looked at was a digit
};

constexpr bool is_digit(std::uint8_t byte) {
  return byte >= '0' && byte <= '9';
}

// Goes on with the search over bytes and returns how many of them it looked
// at: all, or up to and including the "." that ends a joke number, when
// found is set and search.number holds the number. The byte that ends a run
// decides, not the number's text, which may be full; a byte that ended a
// run is never looked at again.
std::size_t search_joke_number(std::span<const std::uint8_t> bytes, JokeNumberSearch& search,
                               bool& found);
