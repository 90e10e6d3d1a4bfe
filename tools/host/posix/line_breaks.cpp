// Row breaks by the Unicode line breaking rules, from libunistring.

#include <unilbrk.h>

#include <vector>

#include "host/line_breaks.h"
#include "platform/cp866_glyphs.h"

void find_line_breaks(std::string_view line, std::string& breaks) {
  // The rules want Unicode: every code page 866 byte is one character, so
  // each byte's first UTF-8 byte carries its flag.
  std::string utf8;
  std::vector<std::size_t> starts;
  utf8.reserve(line.size() * 2);
  starts.reserve(line.size());
  for (const char c : line) {
    // A TAB shows as a blank, and breaks as one.
    const Glyph& glyph = CP866_GLYPHS[static_cast<unsigned char>(c == '\t' ? ' ' : c)];
    starts.push_back(utf8.size());
    utf8.append(glyph.bytes, glyph.size);
  }
  std::vector<char> possible(utf8.size());
  u8_possible_linebreaks(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), "UTF-8",
                         possible.data());
  breaks.assign(line.size(), '\0');
  for (std::size_t i = 1; i < line.size(); ++i) {
    breaks[i] = possible[starts[i]] == UC_BREAK_POSSIBLE ? '\1' : '\0';
  }
}
