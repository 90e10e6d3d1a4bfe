#pragma once

#include <cstdint>

// How one code page 866 byte looks on the screen: one character of the
// host's character set, one to three bytes.
struct Glyph {
  char bytes[3];
  std::uint8_t size;
};

using GlyphTable = Glyph[256];

// The glyph of every byte in UTF-8: the PC's symbols for the control bytes, ASCII, and
// the Cyrillic and box-drawing upper half. Byte 0 is a blank and 255 a
// no-break space, as on the text screen.
extern const GlyphTable CP866_GLYPHS;
