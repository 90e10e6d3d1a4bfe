#pragma once

#include <string>

// Composes valid UTF-8 text in place to Unicode's composed form (NFC): a
// letter typed as its base and a combining mark (И and U+0306, е and
// U+0308) becomes the one character (Й, ё) that code page 866 holds. By
// libunistring on POSIX (posix/text_composition.cpp), the system's own
// normalisation on Windows (windows/text_composition.cpp). Text the host cannot
// compose (no memory) stays as it was.
void compose_text(std::string& text);
