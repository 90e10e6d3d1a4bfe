#include "run_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "run_harness.h"

TEST(RunSequence, LogsThenShowsTitleThenExcerptEachFileClosedInTurn) {
  DoubleRun run(MIDNIGHT);
  run.files.add("anech.txt", twenty_lines());
  EXPECT_FALSE(run.run());
  EXPECT_EQ(run.files.events(), (std::vector<std::string>{"open log", "close log", "open anech.txt",
                                                          "close anech.txt"}));
  EXPECT_EQ(run.files.contents("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");
  EXPECT_EQ(run.row_text(0), TITLE_TEXT);
}

TEST(RunSequence, MissingLogStopsBeforeAnythingIsShown) {
  DoubleRun run(MIDNIGHT);
  run.files = MemoryFileSystem{};
  run.files.add("anech.txt", twenty_lines());
  const Stop stop = run.run();
  EXPECT_EQ(stop.code, FAILURE_FILE_NOT_FOUND);
  EXPECT_EQ(stop.location, CheckLocation::LOG_OPEN);
  EXPECT_EQ(run.console.sent, "");
  EXPECT_FALSE(run.files.was_opened("anech.txt"));
}

TEST(RunSequence, MissingJokeFileStopsAfterTheTitle) {
  DoubleRun run(MIDNIGHT);
  const Stop stop = run.run();
  EXPECT_EQ(stop.code, FAILURE_FILE_NOT_FOUND);
  EXPECT_EQ(stop.location, CheckLocation::JOKE_OPEN);
  EXPECT_EQ(run.emulator.rows(), run.expect_rows({TITLE_TEXT, ""}));
  EXPECT_EQ(run.emulator.cursor_row(), 2);
  EXPECT_EQ(run.emulator.cursor_column(), 0);
  EXPECT_EQ(run.files.contents("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");
}

// The break key pressed while the log is written shows after the title line.
// Pressed once the excerpt has begun, the joke file's next operation stops
// the run as it stands, and "^C" follows there, as after a flush.
TEST(RunSequence, BreakShowsCaretCWhereTheNextFlushFalls) {
  struct Row {
    const char* name;
    int clock_reading;  // the break comes during this reading: 1 is the log's
    std::vector<std::string> text;
    int discards;
  };
  const Row rows[] = {
      {"during the log", 1, {TITLE_TEXT, "^C"}, 1},
      {"during the excerpt's clock reading", 2, {TITLE_TEXT, "", "^C"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DoubleRun run(MIDNIGHT);
    run.files.add("anech.txt", twenty_lines());
    int readings = 0;
    run.clock.on_read = [&] {
      if (++readings == row.clock_reading) {
        run.flag.raised = 1;
      }
    };
    const Stop stop = run.run();
    EXPECT_EQ(stop.code, FAILURE_BREAK);
    EXPECT_EQ(run.emulator.rows(), run.expect_rows(row.text));
    EXPECT_EQ(run.emulator.cursor_column(), 0);
    EXPECT_EQ(run.emulator.cursor_row(), static_cast<int>(row.text.size()));
    EXPECT_EQ(run.console.discards, row.discards);
  }
}
