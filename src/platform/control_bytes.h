#pragma once

#include <cstdint>

// The control bytes that text files and the terminal act on, the same in
// code page 866 as in ASCII and UTF-8.
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t LF = 10;
inline constexpr std::uint8_t CR = 13;
