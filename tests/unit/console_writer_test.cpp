#include "platform/console_writer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "memory_terminal.h"
#include "platform/cp866_glyphs.h"

namespace {

std::string draw_all(ConsoleWriter& writer, MemoryTerminal& terminal, const std::string& bytes) {
  writer.draw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  writer.sync();
  return terminal.sent;
}

}  // namespace

TEST(ConsoleWriter, TurnsBytesIntoTerminalOutputAndTracksTheColumn) {
  struct Row {
    const char* name;
    bool screen;
    int width;
    int start_column;
    std::string bytes;
    std::string output;
    int column;
  };
  const Row rows[] = {
      {"ascii", true, 80, 0, "AB", "AB", 2},
      {"cyrillic", true, 80, 0, "\x80\xAD\xEB", "\xD0\x90\xD0\xBD\xD1\x8B", 3},
      {"CR returns to the first column", true, 80, 5, "\r", "\r", 0},
      {"LF keeps the column on a screen", true, 80, 5, "\n",
       "\x1b"
       "D",
       5},
      {"LF passes as it is without a screen", false, 80, 5, "\n", "\n", 5},
      {"BS in the first column does nothing", true, 80, 0, "\b", "", 0},
      {"BS moves left without erasing", true, 80, 3, "\b", "\b", 2},
      {"BEL beeps in place", true, 80, 4, "\a", "\a", 4},
      {"last column wraps at once", true, 3, 0, "abc",
       "abc\r\x1b"
       "D",
       0},
      {"wrap without a screen", false, 3, 0, "abc", "abc\r\n", 0},
      {"wrap from the start column", true, 4, 3, "x",
       "x\r\x1b"
       "D",
       0},
      {"ESC is a glyph", true, 80, 0, "\x1b[2J", "\xE2\x86\x90[2J", 4},
      {"TAB is a glyph", true, 80, 0, "\t", "\xE2\x97\x8B", 1},
      {"Ctrl-Z is a glyph", true, 80, 0, "\x1a", "\xE2\x86\x92", 1},
      {"NUL is a blank", true, 80, 0, std::string(1, '\0'), " ", 1},
      {"DEL is a house", true, 80, 0, "\x7f", "\xE2\x8C\x82", 1},
      {"255 is a no-break space", true, 80, 0, "\xff", "\xC2\xA0", 1},
      {"CSI byte 155 is a glyph", true, 80, 0, "\x9b", "\xD0\xAB", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryTerminal terminal(row.screen, row.width, row.start_column);
    BreakFlag flag;
    ConsoleWriter writer(terminal, flag);
    EXPECT_EQ(draw_all(writer, terminal, row.bytes), row.output);
    EXPECT_EQ(writer.column(), row.column);
  }
}

TEST(ConsoleWriter, AsksForTheStartColumnOnceAtItsFirstByte) {
  MemoryTerminal terminal(true, 80, 7);
  BreakFlag flag;
  ConsoleWriter writer(terminal, flag);
  writer.sync();
  EXPECT_EQ(terminal.column_asks, 0);
  EXPECT_EQ(draw_all(writer, terminal, "ab"), "ab");
  draw_all(writer, terminal, "c");
  EXPECT_EQ(terminal.column_asks, 1);
  EXPECT_EQ(writer.column(), 10);
}

TEST(ConsoleWriter, UpperHalfMatchesTheSystemsCodePageTable) {
  iconv_t convert = iconv_open("UTF-8", "CP866");
  ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
  for (int byte = 128; byte < 256; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    ASSERT_NE(iconv(convert, &in_at, &in_left, &out_at, &out_left), static_cast<std::size_t>(-1));
    const Glyph& glyph = CP866_GLYPHS[byte];
    EXPECT_EQ(std::string(glyph.bytes, glyph.size), std::string(out, out_at)) << "byte " << byte;
  }
  iconv_close(convert);
}

// Drawing is held until sync(), however many statements pass: the screen
// gets few large writes, never one per byte.
TEST(ConsoleWriter, HoldsBytesUntilSyncAndSplitsOnlyWhenFull) {
  MemoryTerminal terminal(true, 80, 0);
  BreakFlag flag;
  ConsoleWriter writer(terminal, flag);
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    writer.draw(static_cast<std::uint8_t>(0x80 + i % 32));  // two UTF-8 bytes each
    EXPECT_FALSE(writer.end_statement());
    expected += std::string(CP866_GLYPHS[0x80 + i % 32].bytes, 2);
    if (i % 80 == 79) {
      expected +=
          "\r\x1b"
          "D";
    }
  }
  EXPECT_EQ(terminal.sends, 0);
  writer.sync();
  EXPECT_EQ(terminal.sent, expected);
  EXPECT_LE(terminal.sends, 2);
}

TEST(ConsoleWriter, BreakDrawsCaretCAfterWhatWasDrawnAndDropsTypedKeys) {
  MemoryTerminal terminal(true, 80, 0);
  BreakFlag flag;
  ConsoleWriter writer(terminal, flag);
  writer.draw('x');
  EXPECT_FALSE(writer.end_statement());
  flag.raised = 1;
  writer.draw('y');
  EXPECT_TRUE(writer.end_statement());
  EXPECT_EQ(terminal.sent,
            "xy^C\r\x1b"
            "D");
  EXPECT_EQ(terminal.discards, 1);
  EXPECT_EQ(flag.raised, 0);
  EXPECT_EQ(writer.column(), 0);
}
