#include "collection/cp866_encoder.h"

#include <cstring>

#include "platform/cp866_glyphs.h"

namespace {

constexpr char STAND_IN = '?';
constexpr std::uint32_t LOOKUP_LIMIT = 0x2600;

std::uint32_t decode_glyph(const Glyph& glyph) {
  const auto* b = reinterpret_cast<const unsigned char*>(glyph.bytes);
  switch (glyph.size) {
    case 1:
      return b[0];
    case 2:
      return ((b[0] & 0x1FU) << 6U) | (b[1] & 0x3FU);
    default:
      return ((b[0] & 0x0FU) << 12U) | ((b[1] & 0x3FU) << 6U) | (b[2] & 0x3FU);
  }
}

struct Approximation {
  std::uint32_t code;
  const char* plain;
};

constexpr Approximation APPROXIMATIONS[] = {
    {0x00AB, "\""}, {0x00BB, "\""}, {0x201C, "\""},  {0x201D, "\""}, {0x201E, "\""},
    {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},   {0x2013, "-"},  {0x2014, "-"},
    {0x2012, "-"},  {0x2212, "-"},  {0x2026, "..."}, {0x00AD, ""},   {0xFEFF, ""},
};

// Length of the UTF-8 sequence led by byte, or 0 for a byte that leads none.
std::size_t sequence_length(unsigned char byte) {
  if (byte < 0x80) {
    return 1;
  }
  if ((byte & 0xE0U) == 0xC0) {
    return 2;
  }
  if ((byte & 0xF0U) == 0xE0) {
    return 3;
  }
  if ((byte & 0xF8U) == 0xF0) {
    return 4;
  }
  return 0;
}

}  // namespace

Cp866Encoder::Cp866Encoder() {
  std::memset(upper_half_, 0, sizeof upper_half_);
  for (unsigned byte = 128; byte < 256; ++byte) {
    const std::uint32_t code = decode_glyph(CP866_GLYPHS[byte]);
    if (code < LOOKUP_LIMIT) {
      upper_half_[code] = static_cast<std::uint8_t>(byte);
    }
  }
}

std::size_t Cp866Encoder::encode_code_point(std::uint32_t code, std::string& out) const {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return 0;
  }
  if (code < LOOKUP_LIMIT && upper_half_[code] != 0) {
    out += static_cast<char>(upper_half_[code]);
    return 0;
  }
  for (const Approximation& approximation : APPROXIMATIONS) {
    if (approximation.code == code) {
      out += approximation.plain;
      return 0;
    }
  }
  out += STAND_IN;
  return 1;
}

std::size_t Cp866Encoder::encode(std::string_view text, std::string& out) const {
  std::size_t replaced = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequence_length(lead);
    std::uint32_t code = length == 1 ? lead : (lead & (0x7FU >> length));
    bool valid = length != 0 && at + length <= text.size();
    for (std::size_t i = 1; valid && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      valid = (next & 0xC0U) == 0x80;
      code = (code << 6U) | (next & 0x3FU);
    }
    if (!valid) {
      out += STAND_IN;
      ++replaced;
      ++at;
      continue;
    }
    replaced += encode_code_point(code, out);
    at += length;
  }
  return replaced;
}
