// Every check point of the run, made to fail on purpose through the doubles:
// the run stops there with the right code, later steps never run, and the log
// holds its old bytes or its old bytes and one whole record. Which fault
// stops at which check point is said here only; the steps' own tests keep
// what they alone check (what is drawn, the log's bytes).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_harness.h"

namespace {

const std::string OLD_LOG = "Thursday, 17.12.2026 - 23:10:00.00\r\n";

// One fault of one file; the other file is there and sound.
struct Fault {
  const char* name;
  FailureCode code;
  std::string file;  // the file acted on: "log" or "anech.txt"
  FileFaults faults = {};
  bool missing = false;  // the file is not there at all
  std::string collection = twenty_lines();
  LocalTime moment = MIDNIGHT;
  std::string record = "Friday, 18.12.2026 - 00:00:00.00\r\n";  // what the run logs
};

struct Row {
  CheckLocation location;
  std::vector<Fault> faults;
  std::vector<std::string> events;  // what the run opened and closed before it stopped
  bool title_shown;
  bool logged;
};

const std::vector<std::string> LOGGED = {"open log", "close log"};
const std::vector<std::string> JOKES_OPEN = {"open log", "close log", "open anech.txt"};

std::vector<Row> rows() {
  return {
      {CheckLocation::LOG_OPEN,
       {{.name = "not found", .code = FAILURE_FILE_NOT_FOUND, .file = "log", .missing = true},
        {.name = "access denied",
         .code = FAILURE_ACCESS_DENIED,
         .file = "log",
         .faults = {.open = FAILURE_ACCESS_DENIED}},
        {.name = "too many open files",
         .code = FAILURE_TOO_MANY_OPEN_FILES,
         .file = "log",
         .faults = {.open = FAILURE_TOO_MANY_OPEN_FILES}}},
       {},
       false,
       false},
      {CheckLocation::LOG_CLOSE,
       {{.name = "disk full",
         .code = FAILURE_DISK_WRITE,
         .file = "log",
         .faults = {.disk_limit = OLD_LOG.size()}},
        {.name = "I/O error writing",
         .code = FAILURE_GENERAL,
         .file = "log",
         .faults = {.write = FAILURE_GENERAL}}},
       LOGGED,
       false,
       false},
      {CheckLocation::JOKE_OPEN,
       {{.name = "not found", .code = FAILURE_FILE_NOT_FOUND, .file = "anech.txt", .missing = true},
        {.name = "access denied",
         .code = FAILURE_ACCESS_DENIED,
         .file = "anech.txt",
         .faults = {.open = FAILURE_ACCESS_DENIED}},
        {.name = "too many open files",
         .code = FAILURE_TOO_MANY_OPEN_FILES,
         .file = "anech.txt",
         .faults = {.open = FAILURE_TOO_MANY_OPEN_FILES}}},
       LOGGED,
       true,
       true},
      {CheckLocation::JOKE_SEARCH_READ,
       {{.name = "short read",
         .code = FAILURE_DISK_READ,
         .file = "anech.txt",
         .collection = "no number\r\n"},
        {.name = "I/O error",
         .code = FAILURE_GENERAL,
         .file = "anech.txt",
         .faults = {.read = FAILURE_GENERAL}},
        // 29 is ESPIPE: a pipe cannot be read at an offset. Offset 0 is read
        // in place, so the jump needs a later moment.
        {.name = "jump refused",
         .code = 29,
         .file = "anech.txt",
         .faults = {.read_at = 29},
         .collection = std::string(39, ' ') + twenty_lines(),
         .moment = at_time(0, 44, 45, 79),  // offset 39
         .record = "Friday, 18.12.2026 - 00:44:45.79\r\n"}},
       JOKES_OPEN,
       true,
       true},
      {CheckLocation::JOKE_DIGIT_READ,
       {{.name = "short read",
         .code = FAILURE_DISK_READ,
         .file = "anech.txt",
         .collection = "x 12"},
        {.name = "I/O error",
         .code = FAILURE_GENERAL,
         .file = "anech.txt",
         .faults = {.read = FAILURE_GENERAL, .read_fails_at = 1}}},
       JOKES_OPEN,
       true,
       true},
      {CheckLocation::JOKE_TEXT_READ,
       {{.name = "short read",
         .code = FAILURE_DISK_READ,
         .file = "anech.txt",
         .collection = "1. a\r\n"},
        {.name = "I/O error",
         .code = FAILURE_GENERAL,
         .file = "anech.txt",
         .faults = {.read = FAILURE_GENERAL, .read_fails_at = 3}}},
       JOKES_OPEN,
       true,
       true},
      {CheckLocation::JOKE_CLOSE,
       {{.name = "I/O error",
         .code = FAILURE_GENERAL,
         .file = "anech.txt",
         .faults = {.close = FAILURE_GENERAL}}},
       {"open log", "close log", "open anech.txt", "close anech.txt"},
       true,
       true},
  };
}

}  // namespace

TEST(CheckPoints, EachFailsWithItsCodeAndStopsTheRunThere) {
  for (const Row& row : rows()) {
    for (const Fault& fault : row.faults) {
      SCOPED_TRACE(std::to_string(static_cast<int>(row.location)) + " " + fault.file + " " +
                   fault.name);
      const auto there = [&](const std::string& file) {
        return !fault.missing || file != fault.file;
      };
      const auto faults_of = [&](const std::string& file) {
        return file == fault.file ? fault.faults : FileFaults{};
      };
      DoubleRun run(fault.moment);
      run.files = MemoryFileSystem{};
      if (there("log")) {
        run.files.add("log", OLD_LOG, faults_of("log"));
      }
      if (there("anech.txt")) {
        run.files.add("anech.txt", fault.collection, faults_of("anech.txt"));
      }
      const Stop stop = run.run();
      EXPECT_EQ(stop.code, fault.code);
      EXPECT_EQ(stop.location, row.location);
      EXPECT_EQ(run.files.events(), row.events);
      EXPECT_EQ(run.row_text(0).rfind(TITLE_TEXT, 0) == 0, row.title_shown);
      if (there("log")) {
        EXPECT_EQ(run.files.contents("log"), row.logged ? OLD_LOG + fault.record : OLD_LOG);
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
