#pragma once

#include <cstdint>

// Characters that show nothing of their own: joiners, direction marks and
// overrides, zero-width blanks, variation selectors, tags and the keycap's
// enclosing mark. Each would become a visible '?' in code page 866.
constexpr bool is_invisible_mark(std::uint32_t code) {
  return (code >= 0x200B && code <= 0x200F) ||  // zero-width blank, joiners, direction marks
         (code >= 0x202A && code <= 0x202E) ||  // embeddings and overrides
         (code >= 0x2060 && code <= 0x2064) ||  // word joiner, invisible operators
         (code >= 0x2066 && code <= 0x2069) ||  // isolates
         code == 0xFEFF ||                      // a byte-order mark within the text
         (code >= 0xFE00 && code <= 0xFE0F) ||  // variation selectors
         code == 0x20E3 ||                      // the keycap around a digit
         (code >= 0xE0000 && code <= 0xE007F);  // tags, as in a region's flag
}

constexpr std::uint32_t ZERO_WIDTH_JOINER = 0x200D;

// The line and paragraph separators, which end a line as LF does.
constexpr bool is_line_separator(std::uint32_t code) {
  return code == 0x2028 || code == 0x2029;
}

// The skin-tone modifiers, which only colour the emoji before them.
constexpr bool is_emoji_modifier(std::uint32_t code) {
  return code >= 0x1F3FB && code <= 0x1F3FF;
}

// The letters that make a flag two by two.
constexpr bool is_regional_indicator(std::uint32_t code) {
  return code >= 0x1F1E6 && code <= 0x1F1FF;
}

// The blocks of pictographs an emoji sequence joins: symbols and arrows,
// dingbats, and the emoji planes.
constexpr bool is_pictograph(std::uint32_t code) {
  return (code >= 0x2190 && code <= 0x21FF) || (code >= 0x2300 && code <= 0x23FF) ||
         (code >= 0x2600 && code <= 0x27BF) || (code >= 0x2B00 && code <= 0x2BFF) ||
         (code >= 0x1F000 && code <= 0x1FAFF);
}
