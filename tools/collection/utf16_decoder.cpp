/*
 * Turns UTF-16 into UTF-8 one character at a time: unit_at reads a unit in the given byte order, a
 * surrogate pair is joined into one code point, and append_utf8 writes it. Decoding stops at the
 * first damage, and what was converted before it stays in out.
 */
#include "collection/utf16_decoder.h"

#include <cstdint>

namespace {

constexpr std::uint32_t HIGH_FIRST = 0xD800;
constexpr std::uint32_t LOW_FIRST = 0xDC00;
constexpr std::uint32_t LOW_LAST = 0xDFFF;

std::uint32_t unit_at(std::string_view bytes, std::size_t at, bool big_endian) {
  const auto first = static_cast<std::uint8_t>(bytes[at]);
  const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
  return big_endian ? (std::uint32_t{first} << 8U) | second : (std::uint32_t{second} << 8U) | first;
}

void append_utf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0U | (code >> 6U));
    out += static_cast<char>(0x80U | (code & 0x3FU));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0U | (code >> 12U));
    out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (code & 0x3FU));
  } else {
    out += static_cast<char>(0xF0U | (code >> 18U));
    out += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (code & 0x3FU));
  }
}

}  // namespace

bool utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& out, std::size_t& bad_at) {
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    std::uint32_t code = unit_at(bytes, at, big_endian);
    if (code >= LOW_FIRST && code <= LOW_LAST) {
      break;
    }
    if (code >= HIGH_FIRST && code < LOW_FIRST) {
      // With no whole unit left, 0 stands in for the low half and fails the range check below, so
      // a text cut inside a pair is refused.
      const std::uint32_t low = at + 3 < bytes.size() ? unit_at(bytes, at + 2, big_endian) : 0;
      if (low < LOW_FIRST || low > LOW_LAST) {
        break;
      }
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - HIGH_FIRST) << 10U) + (low - LOW_FIRST);
      at += 2;
    }
    append_utf8(code, out);
  }
  // A break leaves at on the offending unit, and an odd last byte leaves it one short of the size.
  bad_at = at;
  return at == bytes.size();
}
