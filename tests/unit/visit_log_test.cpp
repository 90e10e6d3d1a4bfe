#include "log/visit_log.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_clock.h"
#include "memory_file_system.h"

namespace {

const LocalTime VISIT = {1997, 1, 3, 5, 9, 5, 0, 27};
const std::string RECORD = "Friday, 3.1.1997 - 09:05:00.27\r\n";

struct Logged {
  Stop stop;
  std::string log;
  bool closed;
};

Logged log_into(const std::string& before, FileFaults faults = {}) {
  MemoryFileSystem files;
  files.add("log", before, faults);
  FakeClock clock(VISIT);
  const Stop stop = log_visit(files, clock);
  return {stop, files.contents("log"), files.all_closed()};
}

}  // namespace

TEST(LogVisit, AppendsOneRecordAfterCuttingATrailingEndMark) {
  const std::string older(200, 'x');
  struct Row {
    const char* name;
    std::string before;
    std::string after;
  };
  const Row rows[] = {
      {"empty log", "", RECORD},
      {"lines", "a\r\nb\r\n", "a\r\nb\r\n" + RECORD},
      {"CR LF and a Ctrl-Z", "a\r\n\x1a", "a\r\n" + RECORD},
      {"Ctrl-Z followed by text", "a\r\n\x1a junk\r\n", "a\r\n" + RECORD},
      {"the first of two Ctrl-Z",
       "a\x1a"
       "b\x1a"
       "c",
       "a" + RECORD},
      {"Ctrl-Z before the last 128 bytes stays", "\x1a" + older, "\x1a" + older + RECORD},
      {"Ctrl-Z exactly 128 bytes from the end is cut", older + "\x1a" + std::string(127, 'y'),
       older + RECORD},
      {"Ctrl-Z 129 bytes from the end stays", older + "\x1a" + std::string(128, 'y'),
       older + "\x1a" + std::string(128, 'y') + RECORD},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Logged result = log_into(row.before);
    EXPECT_FALSE(result.stop);
    EXPECT_EQ(result.log, row.after);
    EXPECT_TRUE(result.closed);
  }
}

TEST(LogVisit, MissingLogIsNotCreated) {
  MemoryFileSystem files;
  FakeClock clock(VISIT);
  const Stop stop = log_visit(files, clock);
  EXPECT_EQ(stop.code, FAILURE_FILE_NOT_FOUND);
  EXPECT_EQ(stop.location, CheckLocation::LOG_OPEN);
  EXPECT_TRUE(files.events().empty());
}

TEST(LogVisit, SearchFailuresAreIgnored) {
  const Logged result =
      log_into("a\r\n\x1a", FileFaults{.size = FAILURE_GENERAL, .read_at = FAILURE_GENERAL});
  EXPECT_FALSE(result.stop);
  EXPECT_EQ(result.log, "a\r\n\x1a" + RECORD);
}

// Whatever fails, the log keeps its old bytes: no part of a record, and an
// end mark the record was to replace is put back. (A log that cannot be
// opened, a disk with no room at all and a refused write are rows of the
// check-point table.)
TEST(LogVisit, FailuresLeaveTheLogAsItWas) {
  struct Row {
    const char* name;
    std::string before;
    FileFaults faults;
    FailureCode code;
    CheckLocation location;
  };
  const Row rows[] = {
      {"disk full part-way",
       "a\r\n",
       {.disk_limit = 13},
       FAILURE_DISK_WRITE,
       CheckLocation::LOG_CLOSE},
      {"disk full after an end mark",
       "a\r\n\x1a"
       "b",
       {.disk_limit = 13},
       FAILURE_DISK_WRITE,
       CheckLocation::LOG_CLOSE},
      // The mark goes back by a write of its own, which here succeeds.
      {"a record write that takes nothing after an end mark",
       "a\r\n\x1a",
       {.write = FAILURE_GENERAL, .failing_write = 1},
       FAILURE_GENERAL,
       CheckLocation::LOG_CLOSE},
      // Putting the mark back would be past the limit as well: it is never
      // cut.
      {"an end mark past the file-size limit",
       "a\r\n\x1a",
       {.file_size_limit = 3},
       FAILURE_DISK_WRITE,
       CheckLocation::LOG_CLOSE},
      {"a file-size limit reached part-way after an end mark",
       "a\r\n\x1a",
       {.file_size_limit = 13},
       FAILURE_DISK_WRITE,
       CheckLocation::LOG_CLOSE},
      {"the close's error wins",
       "a\r\n",
       {.close = FAILURE_WRITE_PROTECTED, .disk_limit = 13},
       FAILURE_WRITE_PROTECTED,
       CheckLocation::LOG_CLOSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Logged result = log_into(row.before, row.faults);
    EXPECT_EQ(result.stop.code, row.code);
    EXPECT_EQ(result.stop.location, row.location);
    EXPECT_EQ(result.log, row.before);
    EXPECT_TRUE(result.closed);
  }
  // A close that fails after a whole record: the record stays, the run stops.
  const Logged closed = log_into("a\r\n", {.close = FAILURE_GENERAL});
  EXPECT_EQ(closed.stop.code, FAILURE_GENERAL);
  EXPECT_EQ(closed.log, "a\r\n" + RECORD);
}
