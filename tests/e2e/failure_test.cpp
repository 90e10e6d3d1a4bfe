#include <sys/stat.h>
#include <unistd.h>

#include "e2e_support.h"

// Each failure: the report where the screen stood, the code as exit status,
// the terminal as it was.
TEST(Failure, ReportsTheCodeWhereTheScreenStands) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    bool has_log;
    std::string collection;  // empty: no joke file
    std::string fake_time;
    int status;
    std::vector<std::string> text;
  };
  const Row rows[] = {
      {"no log", false, twenty_lines(), MIDNIGHT, 2, {"Runtime error 002 at 0000:0047."}},
      {"no joke file", true, "", MIDNIGHT, 2, {TITLE_ROW, "", "Runtime error 002 at 0000:0131."}},
      {"file too short for the offset",
       true,
       twenty_lines(),
       AFTERNOON,
       100,
       {TITLE_ROW, "", "Runtime error 100 at 0000:0176."}},
      {"file ends before the 20th CR",
       true,
       "1. a\r\nb",
       MIDNIGHT,
       100,
       {TITLE_ROW, "", "1. a", "bRuntime error 100 at 0000:01F4."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    if (row.has_log) {
      dir.write("log", "");
    }
    if (!row.collection.empty()) {
      dir.write("anech.txt", row.collection);
    }
    const RunResult result = run_jokes(dir, {.environment = {.fake_time = row.fake_time}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.rows, rows_of(row.text));
    EXPECT_EQ(result.cursor_row, static_cast<int>(row.text.size()));
    EXPECT_EQ(result.cursor_column, 0);
    EXPECT_TRUE(result.settings_restored);
    // The run asks the terminal nothing, so a stop at any point leaves no
    // answer behind for the shell.
    EXPECT_EQ(result.left_for_the_shell, "");
    EXPECT_EQ(::access(dir.file("log").c_str(), F_OK) == 0, row.has_log) << "log created";
  }
}

// File modes count only for an unprivileged user: both files need write
// access, the joke file too although it is only read.
TEST(Failure, ReadOnlyFilesAreAccessDeniedForAnUnprivilegedUser) {
  struct Row {
    const char* name;
    mode_t log_mode;
    mode_t joke_mode;
    std::vector<std::string> text;
  };
  const Row rows[] = {
      {"read-only log", 0444, 0666, {"Runtime error 005 at 0000:0047."}},
      {"read-only joke file", 0666, 0444, {TITLE_ROW, "", "Runtime error 005 at 0000:0131."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("log", "old\r\n", row.log_mode);
    dir.write("anech.txt", twenty_lines(), row.joke_mode);
    const RunResult result = run_jokes(dir, {.limits = {.unprivileged = true}});
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.rows, rows_of(row.text));
    EXPECT_EQ(dir.read("anech.txt"), twenty_lines());
    if (row.log_mode == 0444) {
      EXPECT_EQ(dir.read("log"), "old\r\n");
    }
  }
}
