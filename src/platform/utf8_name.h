#pragma once

#include <cstddef>
#include <string_view>

// Whether a character set's name is UTF-8's, however it is written:
// "UTF-8", "utf8", "Utf-8", "utf_8" alike. The program reads it in the
// locale's name, jokes-collect in --from.
constexpr bool names_utf8(std::string_view codeset) {
  constexpr std::string_view UTF8 = "utf8";
  std::size_t matched = 0;
  for (const char c : codeset) {
    if (c == '-' || c == '_') {
      continue;
    }
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (matched == UTF8.size() || lower != UTF8[matched]) {
      return false;
    }
    ++matched;
  }
  return matched == UTF8.size();
}
