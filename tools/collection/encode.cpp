#include "collection/encode.h"

#include <cstring>

#include "collection/look_alike.h"
#include "collection/utf8_decoder.h"
#include "platform/cp866_glyphs.h"

namespace {

constexpr char STAND_IN = '?';
constexpr std::uint32_t LOOKUP_LIMIT = 0x2600;

std::uint32_t decode_glyph(const Glyph& glyph) {
  return decode_utf8(std::string_view(glyph.bytes, glyph.size), 0).code;
}

// Ours, asked before the host: what some host's transliteration lacks or
// renders worse on this screen, so that a collection comes out the same
// whatever made it (the C library's //TRANSLIT gives the second half as it
// stands; Windows' conversion and plain POSIX iconv give none of it).
constexpr LookAlike OWN_LOOK_ALIKES[] = {
    {0x00AB, "\""},    // « : the C library writes <<
    {0x00BB, "\""},    // »  : >>
    {0x00AD, ""},      // soft hyphen, shown only where a word is broken: -
    {0x0490, "\x83"},  // Ґ as Г: G`
    {0x0491, "\xA3"},  // ґ as г: g`
    {0x2014, "-"},     // — : --
    {0x201A, "'"},     // ‚ : ,
    {0x201E, "\""},    // „ : ,,
    {0x2022, "\xF9"},  // • as ∙: o
    {0x00A9, "(C)"},  {0x00D7, "x"},    {0x0406, "I"}, {0x0456, "i"},
    {0x2012, "-"},    {0x2013, "-"},    {0x2018, "'"}, {0x2019, "'"},
    {0x201C, "\""},   {0x201D, "\""},   {0x2039, "<"}, {0x203A, ">"},
    {0x20AC, "EUR"},  {0x2122, "(TM)"}, {0x2212, "-"}, {0xFEFF, ""},  // byte order mark
};

std::string_view trim_right(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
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

const std::string& Cp866Encoder::look_alike(std::uint32_t code, std::string_view utf8) const {
  auto found = found_.find(code);
  if (found == found_.end()) {
    const char* own = find_look_alike(OWN_LOOK_ALIKES, code);
    found = found_.emplace(code, own != nullptr ? own : host_.look_alike(utf8).value_or("?")).first;
  }
  return found->second;
}

std::size_t Cp866Encoder::encode(std::string_view text, std::string& out) const {
  std::size_t replaced = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Char c = decode_utf8(text, at);
    if (!c.valid) {
      out += STAND_IN;
      ++replaced;
    } else if (c.code < 0x80) {
      out += static_cast<char>(c.code);
    } else if (c.code < LOOKUP_LIMIT && upper_half_[c.code] != 0) {
      out += static_cast<char>(upper_half_[c.code]);
    } else {
      const std::string& plain = look_alike(c.code, text.substr(at, c.length));
      out += plain;
      replaced += plain == "?" ? 1U : 0U;
    }
    at += c.length;
  }
  return replaced;
}

std::size_t Cp866Encoder::encode_joke(std::string_view joke, std::string& out) const {
  std::size_t replaced = 0;
  while (!joke.empty()) {
    const std::size_t end = joke.find('\n');
    replaced += encode(trim_right(joke.substr(0, end)), out);
    out += '\n';
    joke.remove_prefix(end == std::string_view::npos ? joke.size() : end + 1);
  }
  return replaced;
}
