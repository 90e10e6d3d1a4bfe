/*
 * Walks the input one decoded character at a time and copies, replaces or drops each, counting the
 * last two. No character yields more bytes than it took, so the space reserved at the start
 * suffices.
 */
#include "collection/text_cleaner.h"

#include "collection/utf8_decoder.h"

namespace {

constexpr char TAB = '\t';
constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr std::uint32_t DEL = 0x7F;
constexpr std::uint32_t C1_FIRST = 0x80;
constexpr std::uint32_t C1_LAST = 0x9F;

bool is_control(std::uint32_t code) {
  return code < 0x20 || code == DEL || (code >= C1_FIRST && code <= C1_LAST);
}

}  // namespace

CleanText clean_text(std::string_view bytes) {
  CleanText clean;
  clean.text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Utf8Char c = decode_utf8(bytes, at);
    if (!c.valid) {
      clean.text += '?';
      ++clean.invalid;
    } else if (c.code == LF || c.code == CR) {
      clean.text += LF;
      // Moves onto the LF only; the common step below, one byte for a CR, then passes it.
      if (c.code == CR && at + 1 < bytes.size() && bytes[at + 1] == LF) {
        ++at;  // CR LF is one line end
      }
    } else if (c.code != TAB && is_control(c.code)) {
      ++clean.controls;
    } else {
      clean.text.append(bytes.substr(at, c.length));
    }
    at += c.length;
  }
  return clean;
}
