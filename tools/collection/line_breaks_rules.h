#pragma once

#include <string>
#include <string_view>

// A dash after a blank ("word - word") stays on the row of the word before
// it: a row starting with a dash reads as a new speaker's line.
inline void keep_dashes_with_their_words(std::string_view line, std::string& breaks) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '-' && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
      breaks[i] = '\0';
    }
  }
}
