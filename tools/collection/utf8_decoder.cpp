#include "collection/utf8_decoder.h"

namespace {

constexpr std::uint8_t CONTINUATION_LOW = 0x80;
constexpr std::uint8_t CONTINUATION_HIGH = 0xBF;

// What a lead byte starts: the sequence's length, the bits it carries, and
// the range its second byte must lie in (narrower than a continuation
// byte's where that rules out overlong forms, surrogates and code points
// past U+10FFFF).
struct Lead {
  std::size_t length;
  std::uint8_t bits;
  std::uint8_t second_low;
  std::uint8_t second_high;
};

constexpr Lead lead_of(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    return {2, 0x1F, CONTINUATION_LOW, CONTINUATION_HIGH};
  }
  if (byte == 0xE0) {
    return {3, 0x0F, 0xA0, CONTINUATION_HIGH};
  }
  if (byte == 0xED) {
    return {3, 0x0F, CONTINUATION_LOW, 0x9F};
  }
  if (byte >= 0xE1 && byte <= 0xEF) {
    return {3, 0x0F, CONTINUATION_LOW, CONTINUATION_HIGH};
  }
  if (byte == 0xF0) {
    return {4, 0x07, 0x90, CONTINUATION_HIGH};
  }
  if (byte >= 0xF1 && byte <= 0xF3) {
    return {4, 0x07, CONTINUATION_LOW, CONTINUATION_HIGH};
  }
  if (byte == 0xF4) {
    return {4, 0x07, CONTINUATION_LOW, 0x8F};
  }
  return {0, 0, 0, 0};  // a continuation byte, or C0, C1, F5 to FF: never a lead
}

}  // namespace

Utf8Char decode_utf8(std::string_view text, std::size_t at) {
  const auto first = static_cast<std::uint8_t>(text[at]);
  if (first < 0x80) {
    return {first, 1, true};
  }
  const Lead lead = lead_of(first);
  if (lead.length == 0) {
    return {first, 1, false};
  }
  std::uint32_t code = first & lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    const std::uint8_t low = i == 1 ? lead.second_low : CONTINUATION_LOW;
    const std::uint8_t high = i == 1 ? lead.second_high : CONTINUATION_HIGH;
    if (at + i >= text.size()) {
      return {code, i, false};
    }
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if (next < low || next > high) {
      return {code, i, false};
    }
    code = (code << 6U) | (next & 0x3FU);
  }
  return {code, lead.length, true};
}

std::size_t first_invalid_utf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Char c = decode_utf8(text, at);
    if (!c.valid) {
      break;
    }
    at += c.length;
  }
  return at;
}
