#pragma once

#include "platform/cp866_glyphs.h"

// The glyphs in the character set of the user's locale (LC_ALL, LC_CTYPE,
// LANG, as the C library reads them). UTF-8, and the C and POSIX locales,
// get the UTF-8 table without any locale file being loaded. Any other set
// gets each glyph as the one byte it has there, or "?" where it has none;
// never a byte from 0x80 to 0x9F, which an 8-bit terminal takes as a control.
const GlyphTable& host_glyphs();
