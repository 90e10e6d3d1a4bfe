#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"

// A full run in a local time zone: the record is local time, the end mark
// gives way to it, and the screen is drawn as usual.
TEST(Log, ARunAppendsItsLocalTimeRecordAndDrawsTheJoke) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  dir.write("log", "Thursday, 17.12.2026 - 23:10:00.00\r\n\x1a");
  const RunResult result =
      run_jokes(dir, {.fake_time = "2026-12-20 00:05:07.03", .time_zone = "Europe/Moscow"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("log"),
            "Thursday, 17.12.2026 - 23:10:00.00\r\nSunday, 20.12.2026 - 00:05:07.03\r\n");
  EXPECT_EQ(result.rows[0], rows_of({TITLE_ROW})[0]);
  EXPECT_EQ(result.rows[22].substr(0, 3), "...");
}

// A full disk: code 101 after the close, before anything is shown.
TEST(Log, AFullDiskStopsTheRunBeforeTheTitle) {
  TempDir dir;
  dir.write("anech.txt", demo());
  ASSERT_EQ(::symlink("/dev/full", dir.file("log").c_str()), 0);
  const RunResult result = run_jokes(dir, RunOptions{});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 101 at 0000:00B5."}));
}
