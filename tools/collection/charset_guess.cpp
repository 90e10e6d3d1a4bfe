#include "collection/charset_guess.h"

#include <array>
#include <cstddef>

#include "collection/utf8_decoder.h"

namespace {

struct SingleByteSet {
  LikelyCharset charset;
  const char* name;
  std::array<std::uint8_t, 6> common;  // о, е, а, и, н, т
};

constexpr std::array<SingleByteSet, 3> SETS = {{
    {LikelyCharset::CP1251, "CP1251", {0xEE, 0xE5, 0xE0, 0xE8, 0xED, 0xF2}},
    {LikelyCharset::KOI8_R, "KOI8-R", {0xCF, 0xC5, 0xC1, 0xC9, 0xCE, 0xD4}},
    {LikelyCharset::CP866, "CP866", {0xAE, 0xA5, 0xA0, 0xA8, 0xAD, 0xE2}},
}};

// In Russian text these six letters are about half of all letters; a set in
// which they make less than a quarter of the high bytes, or are fewer than
// a short word's, is not the text's.
constexpr std::size_t LEAST_SHARE = 4;
constexpr std::size_t LEAST_LETTERS = 2;

bool mostly_utf8(std::string_view bytes) {
  std::size_t valid = 0;
  std::size_t invalid = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Char c = decode_utf8(bytes, at);
    valid += c.valid && c.length > 1 ? 1 : 0;
    invalid += c.valid ? 0 : 1;
    at += c.length;
  }
  return valid > invalid;
}

}  // namespace

LikelyCharset likely_charset(std::string_view bytes) {
  if (mostly_utf8(bytes)) {
    return LikelyCharset::DAMAGED_UTF8;
  }
  std::array<std::size_t, 256> counts{};
  std::size_t high = 0;
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    ++counts[value];
    high += value >= 0x80 ? 1 : 0;
  }
  LikelyCharset best = LikelyCharset::UNKNOWN;
  std::size_t best_score = 0;
  for (const SingleByteSet& set : SETS) {
    std::size_t score = 0;
    for (const std::uint8_t letter : set.common) {
      score += counts[letter];
    }
    if (score > best_score) {
      best = set.charset;
      best_score = score;
    }
  }
  return best_score * LEAST_SHARE >= high && best_score >= LEAST_LETTERS ? best
                                                                         : LikelyCharset::UNKNOWN;
}

const char* charset_name(LikelyCharset charset) {
  for (const SingleByteSet& set : SETS) {
    if (set.charset == charset) {
      return set.name;
    }
  }
  return nullptr;
}
