/*
 * Runs the whole excerpt against test doubles and compares the screen a user would see. A test
 * builds a DoubleRun from a start time, sometimes with screen rows and columns, adds anech.txt,
 * and only then calls run(). The time fixes the byte offset where the search for a number begins;
 * text from that number is drawn up to the 20th CR and followed by an ellipsis. A file that ends
 * too soon gives a stop with a failure code and location instead.
 */
#include "excerpt/excerpt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "run_harness.h"

namespace {

const LocalTime ONE_STRIDE = at_time(0, 44, 45, 79);  // offset 39

}  // namespace

TEST(ShowExcerpt, DrawsTheNumberAndTwentyLinesThenAnEllipsis) {
  // The tab in the first line is expected as one blank, although ConsoleWriter itself draws byte 9
  // as a glyph.
  DoubleRun run(MIDNIGHT);
  run.files.add("anech.txt",
                "intro text\r\n1. " + cp866("Первая\tстрока") + "\r\n" + crlf_lines(2, 26));
  EXPECT_FALSE(run.run());
  // clang-format off
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-                         |)",
      R"(                                        |)",
      R"(1. Первая строка                        |)",
      R"(line 2                                  |)",
      R"(line 3                                  |)",
      R"(line 4                                  |)",
      R"(line 5                                  |)",
      R"(line 6                                  |)",
      R"(line 7                                  |)",
      R"(line 8                                  |)",
      R"(line 9                                  |)",
      R"(line 10                                 |)",
      R"(line 11                                 |)",
      R"(line 12                                 |)",
      R"(line 13                                 |)",
      R"(line 14                                 |)",
      R"(line 15                                 |)",
      R"(line 16                                 |)",
      R"(line 17                                 |)",
      R"(line 18                                 |)",
      R"(line 19                                 |)",
      R"(line 20                                 |)",
      R"(...▮                                    |)",
      R"(                                        |)",
      R"(                                        |)",
      R"(                                        |)",
  };
  // clang-format on
  EXPECT_EQ(run.grid(), expected);
  EXPECT_TRUE(run.files.all_closed());
  // The title shows before the file is first read, the rest at the end.
  EXPECT_LE(run.console.sends, 2);
}

TEST(ShowExcerpt, LandingInsideANumberShowsTheRestOfIt) {
  DoubleRun run(ONE_STRIDE, 6, 20);
  // The x's fill offsets 0 to 37 and the 1 sits at 38, so offset 39 lands on the 2 and the screen
  // shows 23. Lone CRs use up the count without moving down, so the ellipsis gets its new row from
  // the program, not the file.
  run.files.add("anech.txt", std::string(38, 'x') + "123." + lone_crs(20));
  EXPECT_FALSE(run.run());
  // clang-format off
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-     |)",
      R"(                    |)",
      R"(23.                 |)",
      R"(...▮                |)",
      R"(                    |)",
      R"(                    |)",
  };
  // clang-format on
  EXPECT_EQ(run.grid(), expected);
}

TEST(ShowExcerpt, ALineAsWideAsTheScreenLeavesAnEmptyRowBelowIt) {
  DoubleRun run(MIDNIGHT, 9, 10);
  // The first line fills all 10 columns, so the cursor wraps at once and the file's own CR LF then
  // moves it down one more row. That CR and the 19 lone ones make 20.
  run.files.add("anech.txt", "1. abcdefg\r\nline 2" + lone_crs(19));
  EXPECT_FALSE(run.run());
  // clang-format off
  const std::vector<std::string> expected = {
      R"( -= Анекдо|)",
      R"(ты =-     |)",
      R"(          |)",
      R"(1. abcdefg|)",
      R"(          |)",
      R"(line 2    |)",
      R"(...▮      |)",
      R"(          |)",
      R"(          |)",
  };
  // clang-format on
  EXPECT_EQ(run.grid(), expected);
}

TEST(ShowExcerpt, ControlBytesActOrShowAsGlyphs) {
  DoubleRun run(MIDNIGHT, 6, 20);
  // BS steps back without erasing, so c replaces b, while ESC and byte 26 show as arrows and clear
  // nothing. The x after the 20th CR must not appear.
  run.files.add("anech.txt", "1. ab\bc\a\x1b[2J\x1a" + lone_crs(20) + "x");
  EXPECT_FALSE(run.run());
  // clang-format off
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-     |)",
      R"(                    |)",
      R"(1. ac←[2J→          |)",
      R"(...▮                |)",
      R"(                    |)",
      R"(                    |)",
  };
  // clang-format on
  EXPECT_EQ(run.grid(), expected);
  EXPECT_EQ(run.emulator.bells(), 1);
}

TEST(ShowExcerpt, FileEndsBeforeTheExcerptDoes) {
  struct Row {
    const char* name;
    LocalTime moment;
    std::string contents;
    CheckLocation location;
    // What was drawn before the failure stays on the screen. In the LF-only row nothing returns
    // the cursor to the first column, so b lands in column 4 and c in column 5, and with no CR to
    // count the text runs into the file's end.
    std::vector<std::string> text;
  };
  const Row rows[] = {
      {"offset past the end",
       at_time(12, 34, 56, 78),
       "1. short\r\n",
       CheckLocation::JOKE_SEARCH_READ,
       {TITLE_TEXT, ""}},
      {"no number after the offset",
       MIDNIGHT,
       "words only\r\n",
       CheckLocation::JOKE_SEARCH_READ,
       {TITLE_TEXT, ""}},
      {"before the 20th CR",
       MIDNIGHT,
       "7. a\r\nb\r\n",
       CheckLocation::JOKE_TEXT_READ,
       {TITLE_TEXT, "", "7. a", "b"}},
      {"LF-only line ends",
       MIDNIGHT,
       "7. a\nb\nc",
       CheckLocation::JOKE_TEXT_READ,
       {TITLE_TEXT, "", "7. a", "    b", "     c"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DoubleRun run(row.moment);
    run.files.add("anech.txt", row.contents);
    const Stop stop = run.run();
    EXPECT_EQ(stop.code, FAILURE_DISK_READ);
    EXPECT_EQ(stop.location, row.location);
    EXPECT_EQ(run.emulator.rows(), run.expect_rows(row.text));
  }
}
