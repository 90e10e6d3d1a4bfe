// Every check point of the run, made to fail on purpose through the doubles:
// the run stops there with the right code, later steps never run, and the log
// holds its old bytes or its old bytes and one whole record.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_harness.h"

namespace {

const std::string OLD_LOG = "Thursday, 17.12.2026 - 23:10:00.00\r\n";
const std::string RECORD = "Friday, 18.12.2026 - 00:00:00.00\r\n";

struct Fault {
  const char* name;
  FailureCode code;
  FileFaults log = {};
  FileFaults jokes = {};
  bool log_missing = false;
  bool jokes_missing = false;
  std::string collection = twenty_lines();
};

struct Row {
  CheckLocation location;
  std::vector<Fault> faults;
  std::vector<std::string> events;  // what the run opened and closed before it stopped
  bool title_shown;
  bool logged;
};

FileFaults full_disk() {
  FileFaults faults;
  faults.disk_limit = OLD_LOG.size();
  return faults;
}

const std::vector<std::string> LOGGED = {"open log", "close log"};
const std::vector<std::string> JOKES_OPEN = {"open log", "close log", "open anech.txt"};

std::vector<Row> rows() {
  return {
      {CheckLocation::log_open,
       {{"not found", FAILURE_FILE_NOT_FOUND, {}, {}, true},
        {"access denied", FAILURE_ACCESS_DENIED, failing(&FileFaults::open, 5)},
        {"too many open files", FAILURE_TOO_MANY_OPEN_FILES, failing(&FileFaults::open, 4)}},
       {},
       false,
       false},
      {CheckLocation::log_close,
       {{"disk full", FAILURE_DISK_WRITE, full_disk()},
        {"I/O error writing", FAILURE_GENERAL, failing(&FileFaults::write, 162)}},
       LOGGED,
       false,
       false},
      {CheckLocation::joke_open,
       {{"not found", FAILURE_FILE_NOT_FOUND, {}, {}, false, true},
        {"access denied", FAILURE_ACCESS_DENIED, {}, failing(&FileFaults::open, 5)},
        {"too many open files", FAILURE_TOO_MANY_OPEN_FILES, {}, failing(&FileFaults::open, 4)}},
       LOGGED,
       true,
       true},
      {CheckLocation::joke_search_read,
       {{"short read", FAILURE_DISK_READ, {}, {}, false, false, "no number\r\n"},
        {"I/O error", FAILURE_GENERAL, {}, failing(&FileFaults::read, 162)}},
       JOKES_OPEN,
       true,
       true},
      {CheckLocation::joke_digit_read,
       {{"short read", FAILURE_DISK_READ, {}, {}, false, false, "x 12"},
        {"I/O error", FAILURE_GENERAL, {}, failing(&FileFaults::read, 162, 1)}},
       JOKES_OPEN,
       true,
       true},
      {CheckLocation::joke_text_read,
       {{"short read", FAILURE_DISK_READ, {}, {}, false, false, "1. a\r\n"},
        {"I/O error", FAILURE_GENERAL, {}, failing(&FileFaults::read, 162, 3)}},
       JOKES_OPEN,
       true,
       true},
      {CheckLocation::joke_close,
       {{"I/O error", FAILURE_GENERAL, {}, failing(&FileFaults::close, 162)}},
       {"open log", "close log", "open anech.txt", "close anech.txt"},
       true,
       true},
  };
}

}  // namespace

TEST(CheckPoints, EachFailsWithItsCodeAndStopsTheRunThere) {
  for (const Row& row : rows()) {
    for (const Fault& fault : row.faults) {
      SCOPED_TRACE(std::to_string(static_cast<int>(row.location)) + " " + fault.name);
      DoubleRun run(at_time(0, 0, 0, 0));
      run.files = MemoryFileSystem{};
      if (!fault.log_missing) {
        run.files.add("log", OLD_LOG, fault.log);
      }
      if (!fault.jokes_missing) {
        run.files.add("anech.txt", fault.collection, fault.jokes);
      }
      const Stop stop = run.run();
      EXPECT_EQ(stop.code, fault.code);
      EXPECT_EQ(stop.location, row.location);
      EXPECT_EQ(run.files.events(), row.events);
      EXPECT_EQ(run.view.rows()[0].rfind(TITLE_TEXT, 0) == 0, row.title_shown);
      if (!fault.log_missing) {
        EXPECT_EQ(run.files.contents("log"), row.logged ? OLD_LOG + RECORD : OLD_LOG);
      }
    }
  }
}

// A check point added to the program without a row above fails here.
TEST(CheckPoints, TheTableHoldsEveryCheckPointOnce) {
  std::multiset<CheckLocation> in_table;
  for (const Row& row : rows()) {
    in_table.insert(row.location);
  }
  const std::multiset<CheckLocation> all(std::begin(CHECK_LOCATIONS), std::end(CHECK_LOCATIONS));
  EXPECT_EQ(in_table, all);
}
