#include "excerpt/excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "run_harness.h"

namespace {

const LocalTime MIDNIGHT = at_time(0, 0, 0, 0);       // offset 0
const LocalTime ONE_STRIDE = at_time(0, 44, 45, 79);  // offset 39

std::string numbered_lines(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    text += "line " + std::to_string(i) + "\r\n";
  }
  return text;
}

std::vector<std::string> screen_text(const std::string& first_row, int first, int count) {
  std::vector<std::string> text = {TITLE_TEXT, "", first_row};
  for (int i = first; i < first + count; ++i) {
    text.push_back("line " + std::to_string(i));
  }
  return text;
}

}  // namespace

TEST(ShowExcerpt, DrawsTheNumberAndTwentyLinesThenAnEllipsis) {
  DoubleRun run(MIDNIGHT);
  run.files.add("anech.txt",
                "intro text\r\n1. " + cp866("Первая\tстрока") + "\r\n" + numbered_lines(2, 25));
  EXPECT_FALSE(run.run());
  std::vector<std::string> text = screen_text("1. Первая строка", 2, 19);
  text.push_back("...");
  EXPECT_EQ(run.view.rows(), run.expect_rows(text));
  EXPECT_EQ(run.view.cursor_row(), 22);
  EXPECT_EQ(run.view.cursor_column(), 3);
  EXPECT_TRUE(run.files.all_closed());
  // The title shows before the file is first read, the rest at the end.
  EXPECT_LE(run.terminal.sends, 2);
}

TEST(ShowExcerpt, LandingInsideANumberShowsTheRestOfIt) {
  DoubleRun run(ONE_STRIDE);
  run.files.add("anech.txt", std::string(38, 'x') + "123.\r\n" + numbered_lines(1, 20));
  EXPECT_FALSE(run.run());
  std::vector<std::string> text = screen_text("23.", 1, 19);
  text.push_back("...");
  EXPECT_EQ(run.view.rows(), run.expect_rows(text));
}

TEST(ShowExcerpt, ALineAsWideAsTheScreenLeavesAnEmptyRowBelowIt) {
  DoubleRun run(MIDNIGHT, 26, 10);
  run.files.add("anech.txt", "1. abcdefg\r\n" + numbered_lines(2, 19));
  EXPECT_FALSE(run.run());
  std::vector<std::string> text = {" -= Анекдо", "ты =-", "", "1. abcdefg", ""};
  for (int i = 2; i <= 20; ++i) {
    text.push_back("line " + std::to_string(i));
  }
  text.push_back("...");
  EXPECT_EQ(run.view.rows(), run.expect_rows(text));
}

TEST(ShowExcerpt, ControlBytesActOrShowAsGlyphs) {
  DoubleRun run(MIDNIGHT);
  run.files.add("anech.txt", "1. ab\bc\a\x1b[2J\x1a\r\n" + numbered_lines(2, 19) + "x");
  EXPECT_FALSE(run.run());
  std::vector<std::string> text = screen_text("1. ac←[2J→", 2, 19);
  text.push_back("...");
  EXPECT_EQ(run.view.rows(), run.expect_rows(text));
  EXPECT_EQ(run.view.bells(), 1);
}

TEST(ShowExcerpt, FileEndsBeforeTheExcerptDoes) {
  struct Row {
    const char* name;
    LocalTime moment;
    std::string contents;
    CheckLocation location;
    std::vector<std::string> text;
  };
  const Row rows[] = {
      {"offset past the end",
       at_time(12, 34, 56, 78),
       "1. short\r\n",
       CheckLocation::joke_search_read,
       {TITLE_TEXT, ""}},
      {"no number after the offset",
       MIDNIGHT,
       "words only\r\n",
       CheckLocation::joke_search_read,
       {TITLE_TEXT, ""}},
      {"before the 20th CR",
       MIDNIGHT,
       "7. a\r\nb\r\n",
       CheckLocation::joke_text_read,
       {TITLE_TEXT, "", "7. a", "b"}},
      {"LF-only line ends",
       MIDNIGHT,
       "7. a\nb\nc",
       CheckLocation::joke_text_read,
       {TITLE_TEXT, "", "7. a", "    b", "     c"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DoubleRun run(row.moment);
    run.files.add("anech.txt", row.contents);
    const Stop stop = run.run();
    EXPECT_EQ(stop.code, FAILURE_DISK_READ);
    EXPECT_EQ(stop.location, row.location);
    EXPECT_EQ(run.view.rows(), run.expect_rows(row.text));
  }
}

TEST(ShowExcerpt, FileFailuresStopAtTheirCheck) {
  struct Row {
    const char* name;
    FileFaults faults;
    FailureCode code;
    CheckLocation location;
  };
  // 29 is ESPIPE: a pipe cannot be read at an offset.
  const Row rows[] = {
      {"read-only", failing(&FileFaults::open, FAILURE_ACCESS_DENIED), FAILURE_ACCESS_DENIED,
       CheckLocation::joke_open},
      {"jump refused", failing(&FileFaults::read_at, 29), 29, CheckLocation::joke_search_read},
      {"read fails mid-excerpt", failing(&FileFaults::read, FAILURE_GENERAL, 45), FAILURE_GENERAL,
       CheckLocation::joke_text_read},
      {"close fails", failing(&FileFaults::close, FAILURE_GENERAL), FAILURE_GENERAL,
       CheckLocation::joke_close},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DoubleRun run(ONE_STRIDE);
    run.files.add("anech.txt", std::string(39, ' ') + "1. x\r\n" + numbered_lines(2, 20),
                  row.faults);
    const Stop stop = run.run();
    EXPECT_EQ(stop.code, row.code);
    EXPECT_EQ(stop.location, row.location);
  }
}
