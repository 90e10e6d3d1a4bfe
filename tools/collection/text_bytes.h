#pragma once

#include <cstdint>
#include <string_view>

#include "excerpt/joke_number.h"

// What the tool takes for blank, in a joke's text as in a collection's rows:
// a space or a tab, the same in code page 866 as in UTF-8.
inline constexpr std::string_view BLANKS = " \t";

constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// A line of blanks only, or an empty one.
constexpr bool is_blank_line(std::string_view line) {
  return line.find_first_not_of(BLANKS) == std::string_view::npos;
}

// The program's digit, for the tool's text of chars.
constexpr bool is_digit(char c) {
  return is_digit(static_cast<std::uint8_t>(c));
}
