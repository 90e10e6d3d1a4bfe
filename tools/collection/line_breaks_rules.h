#pragma once

#include <string>
#include <string_view>

#include "collection/text_bytes.h"

// A sentence dash, one after a blank inside a line ("word - word"), stays on
// the row of the word before it: a row starting with a dash would read as a
// speaker's dash, the start of a new speaker's line.
inline void keep_sentence_dashes_with_their_words(std::string_view line, std::string& breaks) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '-' && is_blank(line[i - 1])) {
      breaks[i] = '\0';
    }
  }
}
