/*
 * Turns UTF-8 text into code page 866 bytes, one character at a time. ASCII passes through as it
 * is, and a reverse table built once from the glyph list answers for the upper half. What neither
 * holds goes to a short list of own look-alikes, then to iconv's transliteration, and the answer
 * is kept in a cache that later calls share. What still has no plain form becomes '?' and is
 * counted.
 */
#include "collection/cp866_encoder.h"

#include <algorithm>
#include <cstring>

#include "collection/utf8_decoder.h"
#include "platform/cp866_glyphs.h"

namespace {

constexpr char STAND_IN = '?';
constexpr std::uint32_t LOOKUP_LIMIT = 0x2600;
const auto NO_CONVERTER = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv_open's failure value

std::uint32_t decode_glyph(const Glyph& glyph) {
  return decode_utf8(std::string_view(glyph.bytes, glyph.size), 0).code;
}

struct LookAlike {
  std::uint32_t code;
  const char* plain;  // code page 866 bytes
};

// Only what the C library's transliteration lacks or renders worse on this
// screen; it supplies all the rest (© – “ ” ‘ ’ … € ™ × ‹ › і and more).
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
};

bool printable(std::string_view bytes) {
  return std::ranges::all_of(bytes, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
  });
}

}  // namespace

Cp866Encoder::Cp866Encoder()
    : converter_(iconv_open("CP866//TRANSLIT", "UTF-8")),
      plain_locale_(newlocale(LC_CTYPE_MASK, "C", nullptr)),
      utf8_locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
  // Zero can mean "not held" because only bytes from 128 up are ever stored.
  std::memset(upper_half_, 0, sizeof upper_half_);
  for (unsigned byte = 128; byte < 256; ++byte) {
    const std::uint32_t code = decode_glyph(CP866_GLYPHS[byte]);
    // A glyph at or past the limit would be written outside the table.
    if (code < LOOKUP_LIMIT) {
      upper_half_[code] = static_cast<std::uint8_t>(byte);
    }
  }
}

Cp866Encoder::~Cp866Encoder() {
  if (converter_ != NO_CONVERTER) {
    iconv_close(converter_);
  }
  for (locale_t locale : {plain_locale_, utf8_locale_}) {
    if (locale != nullptr) {
      freelocale(locale);
    }
  }
}

std::string Cp866Encoder::transliterate(std::string_view utf8) const {
  if (converter_ == NO_CONVERTER) {
    return {STAND_IN};
  }
  // iconv's transliteration depends on the thread's LC_CTYPE, so a character that fails under one
  // locale gets a second try under the other.
  for (locale_t locale : {plain_locale_, utf8_locale_}) {
    if (locale == nullptr) {
      continue;
    }
    // Room for one UTF-8 character, so utf8 must hold no more than 4 bytes.
    char in[4];
    char out[32];
    std::memcpy(in, utf8.data(), utf8.size());
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = utf8.size();
    std::size_t out_left = sizeof out;
    const locale_t previous = uselocale(locale);
    // Clears whatever state an earlier, possibly failed, conversion left in the shared converter.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    const std::size_t converted = iconv(converter_, &in_at, &in_left, &out_at, &out_left);
    // Put back before any return, so that the caller's thread keeps its own locale.
    uselocale(previous);
    // Without a look-alike the C library writes '?' too.
    const std::string_view result(out, static_cast<std::size_t>(out_at - out));
    if (converted != static_cast<std::size_t>(-1) && result != "?" && printable(result)) {
      return std::string(result);
    }
  }
  return {STAND_IN};
}

const std::string& Cp866Encoder::look_alike(std::uint32_t code, std::string_view utf8) const {
  auto found = found_.find(code);
  if (found == found_.end()) {
    std::string plain;
    // An empty plain form is a real answer (the soft hyphen's), so emptiness cannot tell whether
    // the list had the character.
    bool own = false;
    for (const LookAlike& look_alike : OWN_LOOK_ALIKES) {
      if (look_alike.code == code) {
        plain = look_alike.plain;
        own = true;
      }
    }
    // A '?' is kept too, so a hopeless character costs one iconv attempt, not one per occurrence.
    found = found_.emplace(code, own ? plain : transliterate(utf8)).first;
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
      // U+2014 adds "-" and U+00AD adds nothing, and neither counts as replaced.
      replaced += plain == "?" ? 1U : 0U;
    }
    at += c.length;
  }
  return replaced;
}
