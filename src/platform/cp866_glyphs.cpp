/*
 * Builds, at compile time, the table that turns a byte into the UTF-8 text drawn for it. The byte
 * itself is the index, so an entry's place is its meaning: "A" is the second entry of the ninth
 * row, 8 * 8 + 1 = 65. An entry left out would shift all the later ones down by one and leave the
 * last with size 0, without a compile error. The console writer sends an entry's bytes as they
 * are, and host_glyphs() either hands out this table or converts it entry by entry to an eight-bit
 * character set.
 */
#include "platform/cp866_glyphs.h"

namespace {

// Takes the literal by reference to its array, so that its length arrives as N and no entry needs
// a size written by hand. N counts the closing NUL: "A" has N = 2 and size 1, while a three-byte
// character has N = 4 and size 3.
template <std::uint8_t N>
constexpr Glyph glyph(const char (&utf8)[N]) {
  // The lower bound refuses an empty literal, which would take up a column and draw nothing; the
  // upper one keeps the copy inside Glyph::bytes. The console writer's MAX_BYTE_OUTPUT also counts
  // on three bytes at most, so a longer glyph would need both changed.
  static_assert(N >= 2 && N <= 4, "a glyph is one to three UTF-8 bytes");
  // The empty braces zero all three bytes, so the ones past size hold 0 in a shorter glyph.
  Glyph result{{}, N - 1};
  // Stops one short of N, which leaves the NUL out: for N = 4 it copies indexes 0 to 2.
  for (std::uint8_t i = 0; i + 1 < N; ++i) {
    result.bytes[i] = utf8[i];
  }
  // Readers must go by size, since a three-byte glyph has no NUL after it.
  return result;
}

}  // namespace

// Eight bytes a row, from byte 0 up.
// clang-format off
const GlyphTable CP866_GLYPHS = {
    glyph("\x20"), glyph("\xE2\x98\xBA"), glyph("\xE2\x98\xBB"), glyph("\xE2\x99\xA5"), glyph("\xE2\x99\xA6"), glyph("\xE2\x99\xA3"), glyph("\xE2\x99\xA0"), glyph("\xE2\x80\xA2"),
    glyph("\xE2\x97\x98"), glyph("\xE2\x97\x8B"), glyph("\xE2\x97\x99"), glyph("\xE2\x99\x82"), glyph("\xE2\x99\x80"), glyph("\xE2\x99\xAA"), glyph("\xE2\x99\xAB"), glyph("\xE2\x98\xBC"),
    glyph("\xE2\x96\xBA"), glyph("\xE2\x97\x84"), glyph("\xE2\x86\x95"), glyph("\xE2\x80\xBC"), glyph("\xC2\xB6"), glyph("\xC2\xA7"), glyph("\xE2\x96\xAC"), glyph("\xE2\x86\xA8"),
    glyph("\xE2\x86\x91"), glyph("\xE2\x86\x93"), glyph("\xE2\x86\x92"), glyph("\xE2\x86\x90"), glyph("\xE2\x88\x9F"), glyph("\xE2\x86\x94"), glyph("\xE2\x96\xB2"), glyph("\xE2\x96\xBC"),
    glyph(" "), glyph("!"), glyph("\x22"), glyph("#"), glyph("$"), glyph("%"), glyph("&"), glyph("'"),
    glyph("("), glyph(")"), glyph("*"), glyph("+"), glyph(","), glyph("-"), glyph("."), glyph("/"),
    glyph("0"), glyph("1"), glyph("2"), glyph("3"), glyph("4"), glyph("5"), glyph("6"), glyph("7"),
    glyph("8"), glyph("9"), glyph(":"), glyph(";"), glyph("<"), glyph("="), glyph(">"), glyph("?"),
    glyph("@"), glyph("A"), glyph("B"), glyph("C"), glyph("D"), glyph("E"), glyph("F"), glyph("G"),
    glyph("H"), glyph("I"), glyph("J"), glyph("K"), glyph("L"), glyph("M"), glyph("N"), glyph("O"),
    glyph("P"), glyph("Q"), glyph("R"), glyph("S"), glyph("T"), glyph("U"), glyph("V"), glyph("W"),
    glyph("X"), glyph("Y"), glyph("Z"), glyph("["), glyph("\x5C"), glyph("]"), glyph("^"), glyph("_"),
    glyph("`"), glyph("a"), glyph("b"), glyph("c"), glyph("d"), glyph("e"), glyph("f"), glyph("g"),
    glyph("h"), glyph("i"), glyph("j"), glyph("k"), glyph("l"), glyph("m"), glyph("n"), glyph("o"),
    glyph("p"), glyph("q"), glyph("r"), glyph("s"), glyph("t"), glyph("u"), glyph("v"), glyph("w"),
    glyph("x"), glyph("y"), glyph("z"), glyph("{"), glyph("|"), glyph("}"), glyph("~"), glyph("\xE2\x8C\x82"),
    glyph("\xD0\x90"), glyph("\xD0\x91"), glyph("\xD0\x92"), glyph("\xD0\x93"), glyph("\xD0\x94"), glyph("\xD0\x95"), glyph("\xD0\x96"), glyph("\xD0\x97"),
    glyph("\xD0\x98"), glyph("\xD0\x99"), glyph("\xD0\x9A"), glyph("\xD0\x9B"), glyph("\xD0\x9C"), glyph("\xD0\x9D"), glyph("\xD0\x9E"), glyph("\xD0\x9F"),
    glyph("\xD0\xA0"), glyph("\xD0\xA1"), glyph("\xD0\xA2"), glyph("\xD0\xA3"), glyph("\xD0\xA4"), glyph("\xD0\xA5"), glyph("\xD0\xA6"), glyph("\xD0\xA7"),
    glyph("\xD0\xA8"), glyph("\xD0\xA9"), glyph("\xD0\xAA"), glyph("\xD0\xAB"), glyph("\xD0\xAC"), glyph("\xD0\xAD"), glyph("\xD0\xAE"), glyph("\xD0\xAF"),
    glyph("\xD0\xB0"), glyph("\xD0\xB1"), glyph("\xD0\xB2"), glyph("\xD0\xB3"), glyph("\xD0\xB4"), glyph("\xD0\xB5"), glyph("\xD0\xB6"), glyph("\xD0\xB7"),
    glyph("\xD0\xB8"), glyph("\xD0\xB9"), glyph("\xD0\xBA"), glyph("\xD0\xBB"), glyph("\xD0\xBC"), glyph("\xD0\xBD"), glyph("\xD0\xBE"), glyph("\xD0\xBF"),
    glyph("\xE2\x96\x91"), glyph("\xE2\x96\x92"), glyph("\xE2\x96\x93"), glyph("\xE2\x94\x82"), glyph("\xE2\x94\xA4"), glyph("\xE2\x95\xA1"), glyph("\xE2\x95\xA2"), glyph("\xE2\x95\x96"),
    glyph("\xE2\x95\x95"), glyph("\xE2\x95\xA3"), glyph("\xE2\x95\x91"), glyph("\xE2\x95\x97"), glyph("\xE2\x95\x9D"), glyph("\xE2\x95\x9C"), glyph("\xE2\x95\x9B"), glyph("\xE2\x94\x90"),
    glyph("\xE2\x94\x94"), glyph("\xE2\x94\xB4"), glyph("\xE2\x94\xAC"), glyph("\xE2\x94\x9C"), glyph("\xE2\x94\x80"), glyph("\xE2\x94\xBC"), glyph("\xE2\x95\x9E"), glyph("\xE2\x95\x9F"),
    glyph("\xE2\x95\x9A"), glyph("\xE2\x95\x94"), glyph("\xE2\x95\xA9"), glyph("\xE2\x95\xA6"), glyph("\xE2\x95\xA0"), glyph("\xE2\x95\x90"), glyph("\xE2\x95\xAC"), glyph("\xE2\x95\xA7"),
    glyph("\xE2\x95\xA8"), glyph("\xE2\x95\xA4"), glyph("\xE2\x95\xA5"), glyph("\xE2\x95\x99"), glyph("\xE2\x95\x98"), glyph("\xE2\x95\x92"), glyph("\xE2\x95\x93"), glyph("\xE2\x95\xAB"),
    glyph("\xE2\x95\xAA"), glyph("\xE2\x94\x98"), glyph("\xE2\x94\x8C"), glyph("\xE2\x96\x88"), glyph("\xE2\x96\x84"), glyph("\xE2\x96\x8C"), glyph("\xE2\x96\x90"), glyph("\xE2\x96\x80"),
    glyph("\xD1\x80"), glyph("\xD1\x81"), glyph("\xD1\x82"), glyph("\xD1\x83"), glyph("\xD1\x84"), glyph("\xD1\x85"), glyph("\xD1\x86"), glyph("\xD1\x87"),
    glyph("\xD1\x88"), glyph("\xD1\x89"), glyph("\xD1\x8A"), glyph("\xD1\x8B"), glyph("\xD1\x8C"), glyph("\xD1\x8D"), glyph("\xD1\x8E"), glyph("\xD1\x8F"),
    glyph("\xD0\x81"), glyph("\xD1\x91"), glyph("\xD0\x84"), glyph("\xD1\x94"), glyph("\xD0\x87"), glyph("\xD1\x97"), glyph("\xD0\x8E"), glyph("\xD1\x9E"),
    glyph("\xC2\xB0"), glyph("\xE2\x88\x99"), glyph("\xC2\xB7"), glyph("\xE2\x88\x9A"), glyph("\xE2\x84\x96"), glyph("\xC2\xA4"), glyph("\xE2\x96\xA0"), glyph("\xC2\xA0"),
};
// clang-format on
