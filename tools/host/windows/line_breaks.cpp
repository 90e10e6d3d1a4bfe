// Row breaks where the host has no Unicode line breaking (Windows): after
// blanks, and after a hyphen or a slash inside a word.

#include "host/line_breaks.h"
#include "collection/text_bytes.h"

void find_line_breaks(std::string_view line, std::string& breaks) {
  breaks.assign(line.size(), '\0');
  for (std::size_t i = 1; i < line.size(); ++i) {
    const char before = line[i - 1];
    const char here = line[i];
    if (is_blank(here)) {
      continue;
    }
    const bool in_word = i >= 2 && !is_blank(line[i - 2]);
    // "-5" and "1/2" are numbers, not places to break.
    const bool joins = (before == '-' || before == '/') && in_word && !is_digit(here);
    breaks[i] = is_blank(before) || joins ? '\1' : '\0';
  }
}
