#include "platform/cp866_glyphs.h"

#include <gtest/gtest.h>

#include <string>

// The lower half as the PC's text screen drew it, sixteen bytes a line: the
// symbols of the control bytes (byte 0 a blank), ASCII, and the house at 127.
// The upper half is checked against the C library's conversion elsewhere.
TEST(Cp866Glyphs, LowerHalfShowsThePcSymbolsAndAscii) {
  const std::string expected =
      " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
      "►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
      " !\"#$%&'()*+,-./"
      "0123456789:;<=>?"
      "@ABCDEFGHIJKLMNO"
      "PQRSTUVWXYZ[\\]^_"
      "`abcdefghijklmno"
      "pqrstuvwxyz{|}~⌂";
  std::string drawn;
  for (int byte = 0; byte < 128; ++byte) {
    drawn.append(CP866_GLYPHS[byte].bytes, CP866_GLYPHS[byte].size);
  }
  EXPECT_EQ(drawn, expected);
}
