#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Input text made safe to split into jokes: every invalid UTF-8 stretch
// becomes '?', control characters other than TAB and the line ends are left
// out (a backspace, bell or escape never reaches a screen), and every line
// end, CR LF, a lone CR (old Mac files), LF, a line or paragraph
// separator, or a NEL, vertical tab or form feed that no line end follows,
// becomes one LF; a line of blanks only (no-break spaces among them) is
// left empty. What shows nothing is left out (joiners,
// direction marks, variation selectors: see is_invisible_mark), an emoji
// sequence (people joined into a family, a skin tone, a flag's two letters)
// keeps only the pictograph it starts with, and the text is composed (see
// compose_text), so that a letter and its combining accent are one letter.
struct CleanText {
  std::string text;          // valid UTF-8, LF line ends
  std::size_t invalid = 0;   // invalid stretches, each now one '?'
  std::size_t controls = 0;  // control characters left out
};

CleanText clean_text(std::string_view bytes);
