#include "collection/charset_guess.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "collection/utf8_decoder.h"

namespace {

constexpr std::size_t LETTERS = 33;   // а to я, then ё
constexpr std::size_t UKRAINIAN = 4;  // і ї є ґ
using Letters = std::array<std::uint8_t, LETTERS>;

struct ByteRange {
  std::uint8_t first;
  std::uint8_t last;
};

// A Cyrillic single-byte set: where it keeps each letter, small and
// capital, and the bytes it shows as box-drawing or control characters
// (none is 0..0).
struct SingleByteSet {
  LikelyCharset charset;
  const char* name;
  std::array<const char*, 2> other_names;  // without '-' and '_', in capitals
  Letters small;
  Letters capital;
  std::array<std::uint8_t, UKRAINIAN> ukrainian_small;  // 0: the set lacks it
  std::array<std::uint8_t, UKRAINIAN> ukrainian_capital;
  ByteRange unfit;
};

constexpr Letters consecutive(std::uint8_t first, std::uint8_t yo) {
  Letters letters{};
  for (std::size_t i = 0; i + 1 < LETTERS; ++i) {
    letters[i] = static_cast<std::uint8_t>(first + i);
  }
  letters[LETTERS - 1] = yo;
  return letters;
}

constexpr Letters split(std::uint8_t first, std::uint8_t from_r, std::uint8_t yo) {
  Letters letters = consecutive(first, yo);
  for (std::size_t i = 16; i + 1 < LETTERS; ++i) {  // р to я
    letters[i] = static_cast<std::uint8_t>(from_r + i - 16);
  }
  return letters;
}

// KOI8 keeps the letters in the order of the Latin ones they sound like.
constexpr Letters KOI8_SMALL = {0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xD6, 0xDA, 0xC9, 0xCA, 0xCB,
                                0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD2, 0xD3, 0xD4, 0xD5, 0xC6, 0xC8,
                                0xC3, 0xDE, 0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1, 0xA3};

constexpr Letters capitals_of_koi8() {
  Letters letters = KOI8_SMALL;
  for (std::uint8_t& letter : letters) {
    letter = static_cast<std::uint8_t>(letter + 0x20);
  }
  letters[LETTERS - 1] = 0xB3;
  return letters;
}

constexpr Letters mac_small() {
  Letters letters = consecutive(0xE0, 0xDE);
  letters[31] = 0xDF;  // я
  return letters;
}

constexpr std::array<SingleByteSet, 6> SETS = {{
    {LikelyCharset::CP1251,
     "CP1251",
     {"WINDOWS1251", "CP1251"},
     consecutive(0xE0, 0xB8),
     consecutive(0xC0, 0xA8),
     {0xB3, 0xBF, 0xBA, 0xB4},
     {0xB2, 0xAF, 0xAA, 0xA5},
     {0x98, 0x98}},
    {LikelyCharset::KOI8_R,
     "KOI8-R",
     {"KOI8R", "KOI8R"},
     KOI8_SMALL,
     capitals_of_koi8(),
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0x80, 0xBF}},
    {LikelyCharset::KOI8_U,
     "KOI8-U",
     {"KOI8U", "KOI8U"},
     KOI8_SMALL,
     capitals_of_koi8(),
     {0xA6, 0xA7, 0xA4, 0xAD},
     {0xB6, 0xB7, 0xB4, 0xBD},
     {0x80, 0xBF}},
    {LikelyCharset::CP866,
     "CP866",
     {"IBM866", "CP866"},
     split(0xA0, 0xE0, 0xF1),
     consecutive(0x80, 0xF0),
     {0, 0xF5, 0xF3, 0},
     {0, 0xF4, 0xF2, 0},
     {0xB0, 0xDF}},
    {LikelyCharset::ISO_8859_5,
     "ISO-8859-5",
     {"ISO88595", "ISO88595"},
     consecutive(0xD0, 0xF1),
     consecutive(0xB0, 0xA1),
     {0xF6, 0xF7, 0xF4, 0},
     {0xA6, 0xA7, 0xA4, 0},
     {0x80, 0x9F}},
    {LikelyCharset::MAC_CYRILLIC,
     "MacCyrillic",
     {"MACCYRILLIC", "XMACCYRILLIC"},
     mac_small(),
     consecutive(0x80, 0xDD),
     {0xB4, 0xBB, 0xB9, 0xB6},
     {0xA7, 0xBA, 0xB8, 0xA2},
     {0, 0}},
}};

// How often each letter is written in Russian text, in tenths of a percent
// (о 11 %), а to я and ё; the Ukrainian ones as in Ukrainian text.
constexpr std::array<std::uint8_t, LETTERS> WEIGHTS = {80, 16, 45, 17,  30, 85, 9,  17, 74, 12, 35,
                                                       44, 32, 67, 110, 28, 47, 55, 63, 26, 3,  10,
                                                       5,  14, 7,  4,   1,  19, 17, 3,  6,  20, 1};
constexpr std::array<std::uint8_t, UKRAINIAN> UKRAINIAN_WEIGHTS = {55, 6, 4, 1};
// A byte shown as a box or a control counts against a set as the commonest
// letter counts for it; a letter out of place half as much.
constexpr long UNFIT_COST = 110;
constexpr long MISPLACED = 55;

// A set whose letters score less than a short word's do, or less than 30
// for each byte above ASCII (Russian text gives about 55, Ukrainian 40),
// is not the text's.
constexpr long LEAST_SCORE = 100;
constexpr long LEAST_PER_BYTE = 30;

enum class Kind : std::uint8_t { OTHER, SMALL, CAPITAL, UNFIT };

struct ByteMeaning {
  Kind kind = Kind::OTHER;
  std::uint8_t weight = 0;
};

using Meanings = std::array<ByteMeaning, 256>;

Meanings meanings_of(const SingleByteSet& set) {
  Meanings meanings{};
  if (set.unfit.last != 0) {
    for (unsigned byte = set.unfit.first; byte <= set.unfit.last; ++byte) {
      meanings[byte].kind = Kind::UNFIT;
    }
  }
  for (std::size_t i = 0; i < LETTERS; ++i) {
    meanings[set.small[i]] = {Kind::SMALL, WEIGHTS[i]};
    meanings[set.capital[i]] = {Kind::CAPITAL, WEIGHTS[i]};
  }
  for (std::size_t i = 0; i < UKRAINIAN; ++i) {
    if (set.ukrainian_small[i] != 0) {
      meanings[set.ukrainian_small[i]] = {Kind::SMALL, UKRAINIAN_WEIGHTS[i]};
      meanings[set.ukrainian_capital[i]] = {Kind::CAPITAL, UKRAINIAN_WEIGHTS[i]};
    }
  }
  return meanings;
}

bool is_letter(Kind kind) {
  return kind == Kind::SMALL || kind == Kind::CAPITAL;
}

bool is_word_break(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// How a letter weighs against the one before: a capital after a small
// letter, or a Cyrillic letter beside a Latin one (é in "café" read as й),
// or the same letter a third time (no word has it: a box-drawing line read
// as letters, ═══ as ННН) counts against the set; a capital after a capital
// half as much (words in capitals are few, but KOI8-R read as CP1251 is
// all capitals).
long misplacement(unsigned char byte, const Meanings& meanings, unsigned char before,
                  unsigned char before_that) {
  const ByteMeaning meaning = meanings[byte];
  const Kind kind_before = meanings[before].kind;
  const bool latin = byte < 0x80 && std::isalpha(byte) != 0;
  const bool latin_before = before < 0x80 && std::isalpha(before) != 0;
  long cost = 0;
  cost += kind_before == Kind::SMALL && meaning.kind == Kind::CAPITAL ? MISPLACED : 0;
  cost += kind_before == Kind::CAPITAL && meaning.kind == Kind::CAPITAL ? MISPLACED / 2 : 0;
  cost += (latin_before && is_letter(meaning.kind)) || (latin && is_letter(kind_before)) ? MISPLACED
                                                                                         : 0;
  cost += is_letter(meaning.kind) && byte == before && byte == before_that ? MISPLACED : 0;
  return cost;
}

// One word's score: letters count for the set, and so do the boxes of a
// table (a word of box-drawing only, as old files draw them), as much as
// the least a byte above ASCII must score; a box or control inside a word
// of letters counts against it, and so does a letter out of place.
long word_score(std::string_view word, const Meanings& meanings) {
  long letters = 0;
  long unfit = 0;
  long misplaced = 0;
  bool lettered = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    const ByteMeaning meaning = meanings[byte];
    const bool latin = byte < 0x80 && std::isalpha(byte) != 0;
    lettered = lettered || latin || is_letter(meaning.kind);
    unfit += meaning.kind == Kind::UNFIT ? 1 : 0;
    letters += is_letter(meaning.kind) ? meaning.weight : 0;
    if (i > 0) {
      misplaced += misplacement(byte, meanings, static_cast<unsigned char>(word[i - 1]),
                                i > 1 ? static_cast<unsigned char>(word[i - 2]) : 0);
    }
  }
  if (!lettered) {
    return unfit * LEAST_PER_BYTE;
  }
  return letters - misplaced - unfit * UNFIT_COST;
}

long score_of(std::string_view bytes, const Meanings& meanings) {
  long score = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = at;
    while (end < bytes.size() && !is_word_break(static_cast<unsigned char>(bytes[end]))) {
      ++end;
    }
    score += word_score(bytes.substr(at, end - at), meanings);
    at = end + 1;
  }
  return score;
}

const SingleByteSet* set_of(LikelyCharset charset) {
  const auto* const found = std::ranges::find_if(
      SETS, [charset](const SingleByteSet& set) { return set.charset == charset; });
  return found == SETS.end() ? nullptr : &*found;
}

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

// In UTF-16 text every blank, digit and stop has a zero byte beside it: at
// least one pair in sixteen, while the other side of the pairs holds
// almost none.
LikelyCharset utf16_by_zeros(std::string_view bytes) {
  constexpr std::size_t LEAST_SHARE = 16;
  if (bytes.size() < 2 || bytes.size() % 2 != 0) {
    return LikelyCharset::UNKNOWN;
  }
  std::array<std::size_t, 2> zeros{};
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    zeros[at % 2] += bytes[at] == '\0' ? 1U : 0U;
  }
  const std::size_t pairs = bytes.size() / 2;
  for (std::size_t side = 0; side < 2; ++side) {
    if (zeros[side] * LEAST_SHARE >= pairs && zeros[1 - side] * LEAST_SHARE <= zeros[side]) {
      return side == 1 ? LikelyCharset::UTF16_LE : LikelyCharset::UTF16_BE;
    }
  }
  return LikelyCharset::UNKNOWN;
}

std::string plain_name(std::string_view name) {
  std::string plain;
  for (const char c : name) {
    if (c != '-' && c != '_') {
      plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return plain;
}

}  // namespace

LikelyCharset likely_charset(std::string_view bytes) {
  if (const LikelyCharset utf16 = utf16_by_zeros(bytes); utf16 != LikelyCharset::UNKNOWN) {
    return utf16;
  }
  if (mostly_utf8(bytes)) {
    return LikelyCharset::DAMAGED_UTF8;
  }
  const auto high = static_cast<long>(std::ranges::count_if(
      bytes, [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }));
  LikelyCharset best = LikelyCharset::UNKNOWN;
  long best_score = std::max(LEAST_SCORE, LEAST_PER_BYTE * high) - 1;
  for (const SingleByteSet& set : SETS) {
    if (const long score = score_of(bytes, meanings_of(set)); score > best_score) {
      best = set.charset;
      best_score = score;
    }
  }
  return best;
}

const char* charset_name(LikelyCharset charset) {
  if (charset == LikelyCharset::UTF16_LE) {
    return "UTF-16LE";
  }
  if (charset == LikelyCharset::UTF16_BE) {
    return "UTF-16BE";
  }
  const SingleByteSet* set = set_of(charset);
  return set != nullptr ? set->name : nullptr;
}

LikelyCharset charset_named(std::string_view name) {
  const std::string plain = plain_name(name);
  for (const SingleByteSet& set : SETS) {
    if (plain == plain_name(set.name) || plain == set.other_names[0] ||
        plain == set.other_names[1]) {
      return set.charset;
    }
  }
  return LikelyCharset::UNKNOWN;
}

namespace {

// How many bytes `shown_as`, by the set named, and `meant_as`, by the set
// the text looks like, mean; 0 where either is not a single-byte set.
std::size_t count_read_as(std::string_view bytes, LikelyCharset named, LikelyCharset likely,
                          bool (*shown_as)(Kind), bool (*meant_as)(Kind)) {
  const SingleByteSet* named_set = set_of(named);
  const SingleByteSet* likely_set = set_of(likely);
  if (named_set == nullptr || likely_set == nullptr || named == likely) {
    return 0;
  }
  const Meanings shown = meanings_of(*named_set);
  const Meanings meant = meanings_of(*likely_set);
  return static_cast<std::size_t>(std::ranges::count_if(bytes, [&](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return shown_as(shown[value].kind) && meant_as(meant[value].kind);
  }));
}

bool is_unfit(Kind kind) {
  return kind == Kind::UNFIT;
}

bool is_no_letter(Kind kind) {
  return !is_letter(kind);
}

}  // namespace

std::size_t letters_lost(std::string_view bytes, LikelyCharset named, LikelyCharset likely) {
  return count_read_as(bytes, named, likely, is_no_letter, is_letter);
}

std::size_t boxes_read_as_letters(std::string_view bytes, LikelyCharset named,
                                  LikelyCharset likely) {
  return count_read_as(bytes, named, likely, is_letter, is_unfit);
}

bool reads_far_worse(std::string_view bytes, LikelyCharset named, LikelyCharset likely) {
  const SingleByteSet* named_set = set_of(named);
  const SingleByteSet* likely_set = set_of(likely);
  if (named_set == nullptr || likely_set == nullptr || named == likely) {
    return false;
  }
  const long named_score = score_of(bytes, meanings_of(*named_set));
  const long likely_score = score_of(bytes, meanings_of(*likely_set));
  return named_score < likely_score / 2;
}
