#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "e2e_support.h"

// A full run in a local time zone: the record is local time, the end mark
// gives way to it, and the screen is drawn as usual.
TEST(Log, ARunAppendsItsLocalTimeRecordAndDrawsTheJoke) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  dir.write("log", "Thursday, 17.12.2026 - 23:10:00.00\r\n\x1a");
  const RunResult result = run_jokes(
      dir, {.environment = {.fake_time = "2026-12-20 00:05:07.03", .time_zone = "Europe/Moscow"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("log"),
            "Thursday, 17.12.2026 - 23:10:00.00\r\nSunday, 20.12.2026 - 00:05:07.03\r\n");
  EXPECT_EQ(result.row_text(0), TITLE_ROW);
  EXPECT_EQ(result.row_text(22), "...");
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

// A log already past the file-size limit (ulimit -f 2): the record cannot be
// written where its end mark is, and putting the mark back would be a write
// past the limit too, so the mark is never cut.
TEST(Log, ALogPastTheFileSizeLimitKeepsItsEndMark) {
  TempDir dir;
  prepare(dir, twenty_lines());
  const std::string before = std::string(2057, 'x') + "\r\n\x1a";
  dir.write("log", before);
  const RunResult result = run_jokes(dir, {.limits = {.file_size = 2048}});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 101 at 0000:00B5."}));
  EXPECT_EQ(dir.read("log"), before);
}

// Another program, which takes no lock, changes the log right after the run
// has read its tail: the run neither fills it with NUL bytes up to the old
// end mark nor cuts off the line just appended.
TEST(Log, ANeighbourChangingTheLogLosesNothing) {
  REQUIRE_FAKETIME();
  const std::string record = "Friday, 18.12.2026 - 00:00:00.00\r\n";
  const std::string before = std::string(318, 'o') + "\r\n\x1a";
  struct Row {
    const char* name;
    const char* shim;
    std::string after;
  };
  const Row rows[] = {
      {"emptied", NEIGHBOUR_EMPTIES_SHIM, record},
      {"appended to", NEIGHBOUR_APPENDS_SHIM, before + "x\r\n" + record},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, twenty_lines());
    dir.write("log", before);
    const RunResult result =
        run_jokes(dir, {.environment = {.fake_time = MIDNIGHT, .preload = row.shim}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("log"), row.after);
  }
}

namespace {

// "hh:mm" of a moment in Kathmandu, which keeps UTC+5:45 all year.
std::string kathmandu_minute(std::time_t moment) {
  const std::time_t there = moment + (5 * 60 + 45) * 60;
  std::tm parts{};
  ::gmtime_r(&there, &parts);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

// The system's clock as the run itself reads it, asked of the kernel
// directly: a faked clock in this test process (the suite run under the
// faking library to try other dates) must not move the expectation away
// from the unfaked run's.
std::time_t kernel_time() {
  timespec now{};
  ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
  return now.tv_sec;
}

}  // namespace

// With descriptors for the standard streams and the log alone (no terminal,
// ulimit -n 4) the time zone's file still counts: the record is local time.
// The real clock: the faking library would read the zone itself first.
TEST(Log, FewDescriptorsStillGiveLocalTime) {
#ifdef JOKES_SANITIZED
  GTEST_SKIP() << "the sanitizer runtime itself needs free descriptors";
#endif
  TempDir dir;
  prepare(dir, demo());
  const std::time_t start = kernel_time();
  const RunResult result = run_jokes(dir, {.terminal = {.present = false},
                                           .environment = {.time_zone = "Asia/Kathmandu"},
                                           .limits = {.open_files = 4}});
  const std::time_t end = kernel_time();
  EXPECT_EQ(result.status, 0);
  const std::string log = dir.read("log");
  const std::size_t dash = log.find(" - ");
  ASSERT_NE(dash, std::string::npos) << log;
  const std::string minute = log.substr(dash + 3, 5);
  EXPECT_TRUE(minute == kathmandu_minute(start) || minute == kathmandu_minute(end)) << log;
}

// A file system whose writes a signal can interrupt (a network mount): the
// break key interrupts the record's write after its end mark was cut. The
// write is made again and the log closed whole; the break waits, then shows
// after the title as any break during the log does.
TEST(Log, TheBreakKeyInterruptingTheRecordsWriteWaitsForTheClose) {
  REQUIRE_FAKETIME();
  if (::access("/usr/bin/strace", X_OK) != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  TempDir dir;
  prepare(dir, one_line_excerpt());
  dir.write("log", "Thursday, 17.12.2026 - 23:10:00.00\r\n\x1a");
  const RunResult result = run_jokes(
      dir, {.terminal = {.rows = 6, .columns = 20},
            .environment = {.fake_time = MIDNIGHT},
            .launcher = {.wrapper = {"/usr/bin/strace", "-o", "/dev/null", "-e", "trace=write",
                                     "-e", "inject=write:error=EINTR:signal=SIGINT:when=1"}}});
  EXPECT_EQ(dir.read("log"),
            "Thursday, 17.12.2026 - 23:10:00.00\r\nFriday, 18.12.2026 - 00:00:00.00\r\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, "^C"}, 6, 20));
  EXPECT_TRUE(result.settings_restored);
}
