#pragma once

#include <cstdint>

// How one code page 866 byte looks on the screen, as UTF-8.
struct Glyph {
  char bytes[3];
  std::uint8_t size;
};

// The glyph of every byte: the PC's symbols for the control bytes, ASCII, and
// the Cyrillic and box-drawing upper half. Byte 0 is a blank and 255 a
// no-break space, as on the text screen.
extern const Glyph CP866_GLYPHS[256];
