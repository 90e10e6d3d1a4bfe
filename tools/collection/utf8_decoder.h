#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One character of UTF-8 text, decoded strictly: overlong forms (C0 AE for
// '.'), surrogates and code points past U+10FFFF are invalid, so no byte
// can arrive disguised as another.
struct Utf8Char {
  std::uint32_t code = 0;
  std::size_t length = 1;  // bytes taken: the character, or the invalid part
  bool valid = false;
};

// Decodes the character at text[at], at < text.size(). An invalid sequence
// is taken as far as it was a possible start of a character (its maximal
// subpart), so that each invalid stretch counts once: C0 AE is two, E0 80
// 9B three, a truncated E2 80 one.
Utf8Char decode_utf8(std::string_view text, std::size_t at);

// The offset of the first byte of text that is not part of a valid
// character; text.size() if all of it is valid UTF-8.
std::size_t first_invalid_utf8(std::string_view text);
