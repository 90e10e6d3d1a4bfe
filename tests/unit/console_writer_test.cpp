#include "platform/console_writer.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif

#include <cstring>
#include <string>

#include "memory_console.h"
#include "platform/cp866_glyphs.h"

namespace {

constexpr ConsoleKind ANSI = ConsoleKind::ANSI_TERMINAL;
constexpr ConsoleKind PLAIN = ConsoleKind::PLAIN_TERMINAL;
constexpr ConsoleKind STREAM = ConsoleKind::STREAM;

std::string draw_all(ConsoleWriter& writer, MemoryConsole& console, const std::string& bytes) {
  writer.draw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  writer.sync();
  return console.sent;
}

}  // namespace

// A terminal's column is known only from the writer's first CR on (-1 until
// then); a stream starts in its first column.
TEST(ConsoleWriter, TurnsBytesIntoTerminalOutputAndTracksTheColumn) {
  struct Row {
    const char* name;
    ConsoleKind kind;
    int width;
    std::string bytes;
    std::string output;
    int column;
  };
  const Row rows[] = {
      {"ascii", ANSI, 80, "\rAB", "\rAB", 2},
      {"cyrillic", ANSI, 80, "\r\x80\xAD\xEB", "\r\xD0\x90\xD0\xBD\xD1\x8B", 3},
      {"a console's column is unknown until a CR", ANSI, 80, "AB", "AB", -1},
      {"a stream starts in the first column", STREAM, 80, "AB", "AB", 2},
      {"LF keeps the column on a screen", ANSI, 80, "\rab\n",
       "\rab\x1b"
       "D",
       2},
      {"LF is the plain console's own line end", PLAIN, 80, "\rab\n", "\rab\n", 0},
      // A stream is the system's text: a line ends with LF alone, and every
      // line starts in the first column.
      {"LF starts a stream's next line", STREAM, 80, "ab\ncd", "ab\ncd", 2},
      {"CR LF is a stream's LF", STREAM, 80, "ab\r\ncd", "ab\ncd", 2},
      {"CR CR LF is one line end", STREAM, 80, "ab\r\r\n", "ab\n", 0},
      {"a lone CR starts a stream's next line", STREAM, 80, "ab\rcd", "ab\ncd", 2},
      {"a CR at a line's start adds nothing", STREAM, 80, "\rab\n\rcd", "ab\ncd", 2},
      {"a CR waits for what follows", STREAM, 80, "ab\r", "ab", 2},
      {"a stream's line ends without its blanks", STREAM, 80, std::string("a b \r\n  \n\0\n", 11),
       "a b\n\n\n", 0},
      {"... a wrap and a lone CR end one", STREAM, 3, "ab  \rc ", "ab\n\nc", 2},
      {"... blanks before anything else stay", STREAM, 80, "a  \b \a", "a  \b \a", 3},
      {"BS in the first column does nothing", ANSI, 80, "\r\b", "\r", 0},
      {"BS moves left without erasing", ANSI, 80, "\rabc\b", "\rabc\b", 2},
      {"BEL beeps in place", ANSI, 80, "\rab\a", "\rab\a", 2},
      {"last column wraps at once", ANSI, 3, "\rabc",
       "\rabc\r\x1b"
       "D",
       0},
      {"a plain console wraps with its own line end", PLAIN, 3, "\rabc", "\rabc\r\n", 0},
      {"a stream wraps with a line end", STREAM, 3, "abc", "abc\n", 0},
      {"before the first CR the console wraps by itself", ANSI, 3, "abcd", "abcd", -1},
      // The terminal may hold a wrap after the last glyph: a space takes it,
      // and the backspace steps back from wherever the space went.
      {"a late wrap is settled before the first CR", ANSI, 80, "ab\r", "ab \b\r", 0},
      {"... and before an LF", ANSI, 80, "a\n",
       "a \b\x1b"
       "D",
       -1},
      {"... and before a BS", ANSI, 80, "a\b", "a \b\b", -1},
      {"... and before a BEL", ANSI, 80, "a\a", "a \b\a", -1},
      {"nothing to settle after an acting byte", ANSI, 80, "\a\r", "\a\r", 0},
      {"nothing to settle once the column is known", ANSI, 80, "\rab\r", "\rab\r", 0},
      {"a plain terminal's late wrap is settled too", PLAIN, 80, "ab\r", "ab \b\r", 0},
      {"ESC is a glyph", ANSI, 80, "\r\x1b[2J", "\r\xE2\x86\x90[2J", 4},
      {"TAB is a glyph", ANSI, 80, "\r\t", "\r\xE2\x97\x8B", 1},
      {"Ctrl-Z is a glyph", ANSI, 80, "\r\x1a", "\r\xE2\x86\x92", 1},
      {"NUL is a blank", ANSI, 80, std::string("\r\0", 2), "\r ", 1},
      {"DEL is a house", ANSI, 80, "\r\x7f", "\r\xE2\x8C\x82", 1},
      {"255 is a no-break space", ANSI, 80, "\r\xff", "\r\xC2\xA0", 1},
      {"CSI byte 155 is a glyph", ANSI, 80, "\r\x9b", "\r\xD0\xAB", 1},
      // Runs of glyphs are drawn whole, up to the next acting byte.
      {"a run wraps after the last column", ANSI, 4, "\rabcdefghij",
       "\rabcd\r\x1b"
       "Defgh\r\x1b"
       "Dij",
       2},
      {"a run stops at every acting byte", ANSI, 80, "\rab\rc\nd\be\af",
       "\rab\rc\x1b"
       "Dd\be\af",
       3},
      {"a plain console's run wraps with its line end", PLAIN, 3, "\rabcdefg", "\rabc\r\ndef\r\ng",
       1},
      {"a stream's run keeps its inner blanks", STREAM, 4, "ab cdef g", "ab c\ndef\ng", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryConsole console(row.kind, row.width);
    BreakFlag flag;
    ConsoleWriter writer(console, flag);
    EXPECT_EQ(draw_all(writer, console, row.bytes), row.output);
    EXPECT_EQ(writer.column(), row.column);
  }
}

// A console's host says where the cursor starts: the writer wraps at once
// from the first row on, and passes the acting bytes on for the device to
// carry out.
TEST(ConsoleWriter, OnAConsoleKnowsTheStartColumnAndPassesActingBytesOn) {
  struct Row {
    const char* name;
    int first_column;
    std::string bytes;
    std::string output;
    int column;
  };
  const Row rows[] = {
      {"counts on from the start column", 5, "ab", "ab", 7},
      {"wraps at once on the first row", 78, "abc", "ab\r\nc", 1},
      {"LF is passed on and keeps the column", 3, "a\n", "a\n", 4},
      {"BS steps back from the start column", 2, "\b\b\b", "\b\b", 0},
      {"no late wrap to settle", 79, "a\a", "a\r\n\a", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryConsole console(ConsoleKind::WINDOWS_CONSOLE, 80);
    console.first_column = row.first_column;
    BreakFlag flag;
    ConsoleWriter writer(console, flag);
    writer.begin();
    EXPECT_EQ(draw_all(writer, console, row.bytes), row.output);
    EXPECT_EQ(writer.column(), row.column);
  }
}

// The taking over turns blinking off and nothing else, and only where the
// terminal takes control sequences.
TEST(ConsoleWriter, BeginTurnsBlinkingOffOnAScreenOnly) {
  struct Row {
    const char* name;
    ConsoleKind kind;
    std::string output;
  };
  const Row rows[] = {
      {"ANSI console", ANSI, "\x1b[25mA"},
      {"plain console", PLAIN, "A"},
      {"stream", STREAM, "A"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryConsole console(row.kind, 80);
    BreakFlag flag;
    ConsoleWriter writer(console, flag);
    writer.begin();
    EXPECT_EQ(draw_all(writer, console, "A"), row.output);
  }
}

// The glyphs come from the device, in its character set.
TEST(ConsoleWriter, DrawsWithTheDevicesGlyphs) {
  static GlyphTable question_marks;
  for (Glyph& glyph : question_marks) {
    glyph = Glyph{{'?'}, 1};
  }
  MemoryConsole console(PLAIN, 80, question_marks);
  BreakFlag flag;
  ConsoleWriter writer(console, flag);
  EXPECT_EQ(draw_all(writer, console, "\r\x80\r"), "\r?\r");
  EXPECT_EQ(writer.column(), 0);
}

// The C library of a Windows build has no iconv.
#ifndef _WIN32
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
#endif

// Drawing is held until sync(), however many statements pass: the screen
// gets few large writes, never one per byte.
TEST(ConsoleWriter, HoldsBytesUntilSyncAndSplitsOnlyWhenFull) {
  const std::string letters = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";  // bytes 0x80 to 0x9F
  MemoryConsole console(ANSI, 80);
  BreakFlag flag;
  ConsoleWriter writer(console, flag);
  writer.draw('\r');
  std::string expected = "\r";
  for (int i = 0; i < 3000; ++i) {
    writer.draw(static_cast<std::uint8_t>(0x80 + i % 32));  // two UTF-8 bytes each
    EXPECT_FALSE(writer.draw_break_if_pressed());
    expected += letters.substr(static_cast<std::size_t>(i % 32) * 2, 2);
    if (i % 80 == 79) {
      expected +=
          "\r\x1b"
          "D";
    }
  }
  EXPECT_EQ(console.sends, 0);
  writer.sync();
  EXPECT_EQ(console.sent, expected);
  EXPECT_LE(console.sends, 2);
}

// A run longer than the buffer holds is sent in parts, every glyph whole.
TEST(ConsoleWriter, SplitsARunOnlyWhenTheBufferIsFull) {
  MemoryConsole console(ANSI, 80);
  BreakFlag flag;
  ConsoleWriter writer(console, flag);
  std::string run = "\r";
  std::string expected = "\r";
  for (int i = 0; i < 6000; ++i) {
    run += i % 2 == 0 ? '\xDB' : 'x';  // a block of three UTF-8 bytes, and one byte
    expected += i % 2 == 0 ? "\xE2\x96\x88" : "x";
    if (i % 80 == 79) {
      expected +=
          "\r\x1b"
          "D";
    }
  }
  EXPECT_EQ(draw_all(writer, console, run), expected);
  EXPECT_EQ(console.sends, 2);
  EXPECT_EQ(writer.column(), 0);
}

TEST(ConsoleWriter, BreakDrawsCaretCAfterWhatWasDrawnAndDropsTypedKeys) {
  MemoryConsole console(ANSI, 80);
  BreakFlag flag;
  ConsoleWriter writer(console, flag);
  writer.draw('\r');
  writer.draw('x');
  EXPECT_FALSE(writer.draw_break_if_pressed());
  flag.raised = 1;
  writer.draw('y');
  EXPECT_TRUE(writer.draw_break_if_pressed());
  EXPECT_EQ(console.sent,
            "\rxy^C\r\x1b"
            "D");
  EXPECT_EQ(console.discards, 1);
  EXPECT_EQ(flag.raised.load(), 0);
  EXPECT_EQ(writer.column(), 0);
}

// The run's last output ends a line a CR left waiting, so that a failure
// report starts a line of its own.
TEST(ConsoleWriter, FinishEndsTheLineOfAWaitingCr) {
  MemoryConsole console(STREAM, 80);
  BreakFlag flag;
  ConsoleWriter writer(console, flag);
  draw_all(writer, console, "ab\r");
  writer.finish();
  EXPECT_EQ(console.sent, "ab\n");
}

// The blanks a send left waiting are still taken back at the line's end,
// and sent at the run's end, where a failure report may follow them.
TEST(ConsoleWriter, AStreamsBlanksWaitAcrossASend) {
  MemoryConsole console(STREAM, 80);
  BreakFlag flag;
  ConsoleWriter writer(console, flag);
  draw_all(writer, console, "ab  ");
  EXPECT_EQ(draw_all(writer, console, "\r\nc  "), "ab\nc");
  writer.finish();
  EXPECT_EQ(console.sent, "ab\nc  ");
}

// Blanks a stream held, released when the buffer is nearly full: they are
// sent in order across the send they need, and none is written past the
// buffer (the bytes after the writer stay as they were).
TEST(ConsoleWriter, AStreamsHeldBlanksNearAFullBufferStayInIt) {
  for (const std::size_t letters : {16U, 18U, 20U, 24U}) {
    SCOPED_TRACE(letters);
    MemoryConsole console(STREAM, 80);
    BreakFlag flag;
    struct Guarded {
      ConsoleWriter writer;
      char after[128];
    } guarded{ConsoleWriter(console, flag), {}};
    std::memset(guarded.after, '#', sizeof guarded.after);
    const std::string line = std::string(79, 'a') + "\n";  // 80 bytes out
    std::string bytes;
    for (int i = 0; i < 102; ++i) {
      bytes += line;
    }
    const std::string last = std::string(letters, 'a') + std::string(79 - letters - 1, ' ') + "x";
    bytes += last;
    EXPECT_EQ(draw_all(guarded.writer, console, bytes), bytes);
    EXPECT_EQ(std::string(guarded.after, sizeof guarded.after), std::string(128, '#'));
  }
}

// A terminal resized during the run: the width is asked again after each
// send, and a cursor the narrower screen moved is taken as unknown until the
// next CR.
TEST(ConsoleWriter, TakesANewWidthAfterEachSend) {
  struct Row {
    const char* name;
    int first_width;
    std::string before;
    int width;
    std::string bytes;
    std::string output;
  };
  const Row rows[] = {
      {"narrower", 4, "\r", 3, "abcd",
       "\rabc\r\x1b"
       "D"
       "d"},
      {"wider", 4, "\r", 6, "abcd", "\rabcd"},
      {"narrower than the column", 80, "\rabcde", 3, "f\rgh", "\rabcdef \b\rgh"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryConsole console(ANSI, row.first_width);
    BreakFlag flag;
    ConsoleWriter writer(console, flag);
    draw_all(writer, console, row.before);
    console.resize(row.width);
    EXPECT_EQ(draw_all(writer, console, row.bytes), row.output);
  }
}
