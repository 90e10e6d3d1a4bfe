#pragma once

#include <cstdint>

// Characters that show nothing of their own: joiners, direction marks and
// overrides, zero-width blanks, variation selectors, tags, the keycap's
// enclosing mark, the annotation marks and the Hangul fillers. Each would
// become a visible '?' in code page 866.
constexpr bool is_invisible_mark(std::uint32_t code) {
  return (code >= 0x200B && code <= 0x200F) ||    // zero-width blank, joiners, direction marks
         code == 0x061C || code == 0x180E ||      // Arabic letter mark, Mongolian vowel separator
         (code >= 0x202A && code <= 0x202E) ||    // embeddings and overrides
         (code >= 0x2060 && code <= 0x2069) ||    // word joiner, invisible operators, isolates
         code == 0xFEFF ||                        // a byte-order mark within the text
         (code >= 0xFE00 && code <= 0xFE0F) ||    // variation selectors
         (code >= 0xE0100 && code <= 0xE01EF) ||  // their supplement
         code == 0x20E3 ||                        // the keycap around a digit
         (code >= 0xFFF9 && code <= 0xFFFB) ||    // interlinear annotation marks
         code == 0x115F || code == 0x1160 ||      // Hangul fillers
         code == 0x3164 || code == 0xFFA0 ||      // and their compatibility forms
         (code >= 0xE0000 && code <= 0xE007F);    // tags, as in a region's flag
}

constexpr std::uint32_t ZERO_WIDTH_JOINER = 0x200D;

// The line and paragraph separators, which end a line as LF does.
constexpr bool is_line_separator(std::uint32_t code) {
  return code == 0x2028 || code == 0x2029;
}

// The controls that end a line too, where no line end follows them: the
// next line (NEL) of old mainframe text, the vertical tab and the form feed.
constexpr bool is_line_ending_control(std::uint32_t code) {
  return code == 0x85 || code == 0x0B || code == 0x0C;
}

// The blanks other than the space and the tab: the no-break space, the
// em and en spaces and their kin, the figure space, the ideographic space.
// A line of them only is blank.
constexpr bool is_other_blank(std::uint32_t code) {
  return code == 0x00A0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
         code == 0x205F || code == 0x3000;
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
