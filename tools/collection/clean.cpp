#include "collection/clean.h"

#include "collection/invisible_marks.h"
#include "collection/utf8_decoder.h"
#include "host/text_composition.h"
#include "platform/control_bytes.h"

namespace {

constexpr std::uint32_t DEL = 0x7F;
constexpr std::uint32_t C1_FIRST = 0x80;
constexpr std::uint32_t C1_LAST = 0x9F;

bool is_control(std::uint32_t code) {
  return code < 0x20 || code == DEL || (code >= C1_FIRST && code <= C1_LAST);
}

// Where an emoji sequence stands: after the pictograph that shows for the
// whole of it, whether a joiner has just joined one more, and whether a
// regional indicator waits for the second of its flag.
struct Sequence {
  bool pictograph = false;
  bool joined = false;
  bool flag_open = false;
};

// Whether c shows nothing beyond what came before it: an invisible mark, a
// skin tone, the second letter of a flag, or a pictograph a joiner joined
// to the one before (the family of four is one). Updates the sequence.
bool part_of_before(std::uint32_t code, Sequence& sequence) {
  if (code == ZERO_WIDTH_JOINER) {
    sequence.joined = sequence.pictograph;
    return true;
  }
  if (is_invisible_mark(code) || is_emoji_modifier(code)) {
    return true;
  }
  const bool joined = sequence.joined && is_pictograph(code);
  const bool flag_closed = sequence.flag_open && is_regional_indicator(code);
  sequence.joined = false;
  sequence.flag_open = is_regional_indicator(code) && !flag_closed;
  sequence.pictograph = joined || is_pictograph(code) || is_regional_indicator(code);
  return joined || flag_closed;
}

bool is_line_end(char byte) {
  return byte == LF || byte == CR;
}

// Where the line being cleaned starts, and whether it has held only blanks
// so far: a line of no-break spaces parts two jokes as an empty one does,
// so its blanks go.
struct LineStart {
  std::size_t at = 0;
  bool blank = true;

  void end_in(std::string& text) {
    if (blank) {
      text.resize(at);
    }
    text += LF;
    at = text.size();
    blank = true;
  }
};

}  // namespace

CleanText clean_text(std::string_view bytes) {
  CleanText clean;
  clean.text.reserve(bytes.size());
  Sequence sequence;
  LineStart line;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Utf8Char c = decode_utf8(bytes, at);
    const std::size_t next = at + c.length;
    const bool ends_line = c.valid && is_line_ending_control(c.code) &&
                           (next == bytes.size() || !is_line_end(bytes[next]));
    if (!c.valid) {
      clean.text += '?';
      ++clean.invalid;
      sequence = {};
      line.blank = false;
    } else if (c.code == LF || c.code == CR || is_line_separator(c.code) || ends_line) {
      line.end_in(clean.text);
      if (c.code == CR && next < bytes.size() && bytes[next] == LF) {
        ++at;  // CR LF is one line end
      }
      sequence = {};
    } else if (c.code != TAB && is_control(c.code)) {
      ++clean.controls;
    } else if (!part_of_before(c.code, sequence)) {
      clean.text.append(bytes.substr(at, c.length));
      line.blank = line.blank && (c.code == ' ' || c.code == TAB || is_other_blank(c.code));
    }
    at += c.length;
  }
  if (line.blank) {
    clean.text.resize(line.at);
  }
  compose_text(clean.text);
  return clean;
}
