/*
 * Turns UTF-8 into code page 866 one character at a time: ASCII as it is, then a reverse table
 * built once from the glyphs, then a look-alike that is remembered. Jokes go through the same path
 * line by line, and the counts of what was lost are summed on the way.
 */
#include "collection/encode.h"

#include <cstring>

#include "collection/own_look_alikes.h"
#include "collection/utf8_decoder.h"
#include "platform/cp866_glyphs.h"

namespace {

constexpr char STAND_IN = '?';
constexpr std::uint32_t LOOKUP_LIMIT = 0x2600;

std::uint32_t decode_glyph(const Glyph& glyph) {
  return decode_utf8(std::string_view(glyph.bytes, glyph.size), 0).code;
}

std::string_view trim_right(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

// A soft hyphen and a byte-order mark lose nothing when left out; a lone
// accent does (за́мок, замо́к).
void count_look_alike(std::uint32_t code, std::string_view plain, CharacterCounts& counts) {
  if (plain == "?") {
    ++counts.replaced;
  } else if (is_lone_accent(code)) {
    ++counts.dropped;
  } else if (!plain.empty()) {
    ++counts.look_alikes;
  }
}

}  // namespace

Cp866Encoder::Cp866Encoder() {
  // Zero can mean "no byte" because the bytes stored are 128 and up.
  std::memset(upper_half_, 0, sizeof upper_half_);
  for (unsigned byte = 128; byte < 256; ++byte) {
    const std::uint32_t code = decode_glyph(CP866_GLYPHS[byte]);
    // Glyphs at or past the limit would fall outside the array; their characters go to look_alike
    // instead.
    if (code < LOOKUP_LIMIT) {
      upper_half_[code] = static_cast<std::uint8_t>(byte);
    }
  }
}

const std::string& Cp866Encoder::look_alike(std::uint32_t code, std::string_view utf8) const {
  auto found = found_.find(code);
  if (found == found_.end()) {
    const char* own = own_look_alike(code);
    // A "?" is remembered too, so a character without a look-alike is not looked up again.
    found = found_.emplace(code, own != nullptr ? own : host_.look_alike(utf8).value_or("?")).first;
  }
  return found->second;
}

CharacterCounts Cp866Encoder::encode(std::string_view text, std::string& out) const {
  CharacterCounts counts;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Char c = decode_utf8(text, at);
    if (!c.valid) {
      out += STAND_IN;
      ++counts.replaced;
    } else if (c.code < 0x80) {
      out += static_cast<char>(c.code);
    } else if (c.code < LOOKUP_LIMIT && upper_half_[c.code] != 0) {
      out += static_cast<char>(upper_half_[c.code]);
    } else {
      const std::string& plain = look_alike(c.code, text.substr(at, c.length));
      out += plain;
      count_look_alike(c.code, plain, counts);
    }
    // Invalid bytes must have a length of at least 1 too, or the loop would never end.
    at += c.length;
  }
  return counts;
}

CharacterCounts Cp866Encoder::encode_joke(std::string_view joke, std::string& out) const {
  CharacterCounts counts;
  while (!joke.empty()) {
    const std::size_t end = joke.find('\n');
    counts += encode(trim_right(joke.substr(0, end)), out);
    out += '\n';
    // A last line without LF still gets one in out, and a final LF starts no extra line: "a" and
    // "a\n" both give "a\n". An empty joke writes nothing.
    joke.remove_prefix(end == std::string_view::npos ? joke.size() : end + 1);
  }
  return counts;
}
