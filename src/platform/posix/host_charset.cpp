#include "platform/posix/host_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/utf8_name.h"

namespace {

GlyphTable eight_bit_glyphs;

// Room for a character set's name: the longest that locales use is a few
// dozen bytes. A longer one is cut, and iconv then knows no set of that
// name, which leaves plain ASCII.
constexpr std::size_t CODESET_CAPACITY = 64;
using CodesetName = char[CODESET_CAPACITY];

// The locale the C library would take for character classes.
const char* locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      return value;
    }
  }
  return "";
}

// The part of "language_TERRITORY.codeset@modifier" after the dot.
std::string_view codeset_in_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return {};
  }
  name.remove_prefix(dot + 1);
  const std::size_t at = name.find('@');
  return at == std::string_view::npos ? name : std::string_view(name.data(), at);
}

void copy_name(std::string_view from, CodesetName& to) {
  const std::size_t length = from.size() < CODESET_CAPACITY ? from.size() : CODESET_CAPACITY - 1;
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

// What the C library says the locale's character set is. When the locale is
// not installed, its name still tells what the terminal expects; a name
// without a character set leaves plain ASCII, which every terminal shows.
// The C library's answer is copied before the locale goes back to "C",
// which may free it.
void host_codeset(std::string_view name, CodesetName& codeset) {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    copy_name(::nl_langinfo(CODESET), codeset);
    std::setlocale(LC_CTYPE, "C");
    return;
  }
  const std::string_view in_name = codeset_in_name(name);
  copy_name(in_name.empty() ? "ASCII" : in_name, codeset);
}

// One byte that is neither a C0 nor a C1 control, nor DEL.
bool is_drawable_byte(const char* bytes, std::size_t length) {
  if (length != 1) {
    return false;
  }
  const auto byte = static_cast<unsigned char>(bytes[0]);
  return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F);
}

Glyph converted(iconv_t to_host, const Glyph& utf8) {
  char in[sizeof utf8.bytes];
  std::memcpy(in, utf8.bytes, utf8.size);
  char out[8];
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = utf8.size;
  std::size_t out_left = sizeof out;
  if (iconv(to_host, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
      !is_drawable_byte(out, static_cast<std::size_t>(out_at - out))) {
    iconv(to_host, nullptr, nullptr, nullptr, nullptr);
    return Glyph{{'?'}, 1};
  }
  return Glyph{{out[0]}, 1};
}

// iconv_open() says it cannot convert with (iconv_t) -1.
bool is_open(iconv_t converter) {
  return converter != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

void fill_eight_bit_glyphs(const char* codeset) {
  iconv_t to_host = iconv_open(codeset, "UTF-8");
  for (int byte = 0; byte < 256; ++byte) {
    const Glyph& utf8 = CP866_GLYPHS[byte];
    if (!is_open(to_host)) {
      // A set the C library cannot convert to: ASCII alone is safe.
      const bool ascii = utf8.size == 1 && is_drawable_byte(utf8.bytes, 1);
      eight_bit_glyphs[byte] = ascii ? utf8 : Glyph{{'?'}, 1};
    } else {
      eight_bit_glyphs[byte] = converted(to_host, utf8);
    }
  }
  if (is_open(to_host)) {
    iconv_close(to_host);
  }
}

}  // namespace

const GlyphTable& host_glyphs() {
  const std::string_view name = locale_name();
  if (name.empty() || name == "C" || name == "POSIX" || names_utf8(codeset_in_name(name))) {
    return CP866_GLYPHS;
  }
  CodesetName codeset;
  host_codeset(name, codeset);
  if (names_utf8(codeset)) {
    return CP866_GLYPHS;
  }
  fill_eight_bit_glyphs(codeset);
  return eight_bit_glyphs;
}
