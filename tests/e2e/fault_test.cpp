// The built program against real faults of the machine: odd kinds of file,
// no free descriptors, a read-only file system, a full device.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "e2e_support.h"

TEST(Fault, OddFilesStopWithTheSystemsReason) {
  REQUIRE_FAKETIME();
  using Make = void (*)(const TempDir&, const char*);
  struct Row {
    const char* name;
    const char* file;  // made in place of the prepared one
    Make make;
    std::string fake_time;
    int status;
    std::vector<std::string> text;
  };
  const Make folder = [](const TempDir& dir, const char* file) {
    ::mkdir(dir.file(file).c_str(), 0777);
  };
  const Make dangling = [](const TempDir& dir, const char* file) {
    ASSERT_EQ(::symlink("gone", dir.file(file).c_str()), 0);
  };
  const Make fifo = [](const TempDir& dir, const char* file) {
    ::mkfifo(dir.file(file).c_str(), 0666);
  };
  const Make empty = [](const TempDir& dir, const char* file) { dir.write(file, ""); };
  const Row rows[] = {
      {"log is a folder", "log", folder, MIDNIGHT, 21, {"Runtime error 021 at 0000:0047."}},
      {"log is a dangling link", "log", dangling, MIDNIGHT, 2, {"Runtime error 002 at 0000:0047."}},
      {"collection is a folder",
       "anech.txt",
       folder,
       MIDNIGHT,
       21,
       {TITLE_ROW, "", "Runtime error 021 at 0000:0131."}},
      {"collection is a dangling link",
       "anech.txt",
       dangling,
       MIDNIGHT,
       2,
       {TITLE_ROW, "", "Runtime error 002 at 0000:0131."}},
      {"collection is empty",
       "anech.txt",
       empty,
       MIDNIGHT,
       100,
       {TITLE_ROW, "", "Runtime error 100 at 0000:0176."}},
      // A pipe is read from its start, but cannot be jumped into.
      {"collection is a pipe, jumped into",
       "anech.txt",
       fifo,
       AFTERNOON,
       29,
       {TITLE_ROW, "", "Runtime error 029 at 0000:0176."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, twenty_lines());
    ::unlink(dir.file(row.file).c_str());
    row.make(dir, row.file);
    const RunResult result = run_jokes(dir, {.environment = {.fake_time = row.fake_time}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.rows, rows_of(row.text));
    EXPECT_TRUE(result.settings_restored);
  }
}

// A log that is a pipe hands the record to whoever reads it.
TEST(Fault, ALogThatIsAPipeHandsTheRecordOn) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, twenty_lines());
  ::unlink(dir.file("log").c_str());
  ASSERT_EQ(::mkfifo(dir.file("log").c_str(), 0666), 0);
  const int reader = ::open(dir.file("log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const RunResult result = run_jokes(dir, {.environment = {.fake_time = MIDNIGHT}});
  char record[128] = {};
  const ssize_t got = ::read(reader, record, sizeof record);
  ::close(reader);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(std::string(record, got > 0 ? static_cast<std::size_t>(got) : 0),
            "Friday, 18.12.2026 - 00:00:00.00\r\n");
}

TEST(Fault, NoFreeFileDescriptor) {
#ifdef JOKES_SANITIZED
  GTEST_SKIP() << "the sanitizer runtime itself needs free descriptors";
#endif
  TempDir dir;
  prepare(dir, twenty_lines());
  // Standard streams and the terminal, nothing more.
  const RunResult result = run_jokes(dir, {.limits = {.open_files = 4}});
  EXPECT_EQ(result.status, 4);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 004 at 0000:0047."}));
  EXPECT_EQ(dir.read("log"), "");
}

TEST(Fault, ReadOnlyFileSystem) {
  TempDir dir;
  prepare(dir, twenty_lines());
  const RunResult result = run_jokes(dir, {.limits = {.read_only_folder = true}});
  if (result.status == SETUP_REFUSED) {
    GTEST_SKIP() << "no mount namespace on this machine";
  }
  EXPECT_EQ(result.status, 150);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 150 at 0000:0047."}));
}

// A file system with no room left: the record cannot be written whole, and
// the log keeps exactly its old bytes, its end mark too. The log fills its
// storage page to the byte, so the record is cut off after its first byte.
TEST(Fault, AFullFileSystemLeavesTheLogAsItWas) {
  TempDir dir;
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  const std::string old_log = std::string(4095, 'x').replace(4093, 2, "\r\n") + "\x1a";
  prepare(dir, twenty_lines());
  dir.write("log", old_log);
  {
    const int filler = ::open(dir.file("filler").c_str(), O_WRONLY | O_CREAT, 0666);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  const RunResult result = run_jokes(dir, RunOptions{});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 101 at 0000:00B5."}));
  EXPECT_EQ(dir.read("log"), old_log);
  ::umount2(dir.path().c_str(), MNT_DETACH);
}

#ifndef JOKES_SANITIZED
// One whole run under valgrind's memory checker: no errors.
TEST(Fault, AWholeRunHasNoMemoryErrors) {
  if (::access("/usr/bin/valgrind", X_OK) != 0) {
    GTEST_SKIP() << "valgrind is not installed";
  }
  TempDir dir;
  prepare(dir, demo());
  const RunResult result = run_jokes(
      dir, {.launcher = {.wrapper = {"/usr/bin/valgrind", "--quiet", "--error-exitcode=99",
                                     "--log-file=" + dir.file("valgrind.txt")}}});
  EXPECT_EQ(result.status, 0) << dir.read("valgrind.txt");
  EXPECT_EQ(dir.read("valgrind.txt"), "");
  EXPECT_EQ(result.row_text(0), TITLE_ROW);
}
#endif

// Started with standard descriptors closed (a cron job, a service, `>&-`):
// no file the run opens takes their place, so the collection is never
// written to, with a terminal or without, whether the run succeeds or fails.
// The real clock: a preloaded clock library would itself fill the gap.
TEST(Fault, ClosedStandardDescriptorsNeverReachAFile) {
  struct Row {
    const char* name;
    bool terminal;
    std::vector<int> closed;
    bool too_short;
    int status;
  };
  const Row rows[] = {
      {"terminal, 1 closed, a joke", true, {1}, false, 0},
      {"terminal, 0 to 2 closed, a joke", true, {0, 1, 2}, false, 0},
      {"terminal, 1 closed, too short", true, {1}, true, 100},
      {"terminal, 0 to 2 closed, too short", true, {0, 1, 2}, true, 100},
      {"no terminal, 1 closed, a joke", false, {1}, false, 0},
      {"no terminal, 0 to 2 closed, a joke", false, {0, 1, 2}, false, 0},
      {"no terminal, 1 closed, too short", false, {1}, true, 100},
      {"no terminal, 0 to 2 closed, too short", false, {0, 1, 2}, true, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const std::string& collection = row.too_short ? std::string("1. a\r\nb") : demo();
    prepare(dir, collection);
    dir.write("log", "old\r\n");
    const RunResult result = run_jokes(dir, {.terminal = {.present = row.terminal},
                                             .launcher = {.closed_descriptors = row.closed}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_TRUE(dir.read("anech.txt") == collection) << "the collection was written to";
    // One record more, and nothing else.
    const std::string log = dir.read("log");
    EXPECT_EQ(log.substr(0, 5), "old\r\n");
    EXPECT_EQ(log.find("\r\n", 5), log.size() - 2) << log;
  }
}

// A file-size limit (ulimit -f) that the record would pass: the write fails
// instead of the process being killed, and the log keeps its old bytes, its
// end mark too.
TEST(Fault, AFileSizeLimitLeavesTheLogAsItWas) {
  TempDir dir;
  prepare(dir, twenty_lines());
  const std::string old_log = "old\r\n\x1a";
  dir.write("log", old_log);
  const RunResult result =
      run_jokes(dir, {.limits = {.file_size = static_cast<long>(old_log.size())}});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 101 at 0000:00B5."}));
  EXPECT_EQ(dir.read("log"), old_log);
  EXPECT_TRUE(result.settings_restored);
}

// A signal that would end the run, or Ctrl-Z, arrives just after the log's
// end mark was cut: it waits until the log is written and closed, so the log
// loses nothing and gains its record, and no other run waits for the lock
// of a stopped one. Stopped then, the run goes on when continued.
TEST(Fault, ASignalAtTheEndMarksCutWaitsForTheRecord) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    int signal;
    Shell shell;
    ShellSaw shell_saw;
    int status;
  };
  const Row rows[] = {
      {"SIGTERM", SIGTERM, Shell::NONE, {}, 255},
      {"Ctrl-Z",
       SIGTSTP,
       Shell::CONTINUES_IN_FOREGROUND,
       {.settings_as_before_at_each_stop = {true}},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, twenty_lines());
    dir.write("log", "Old line\r\n\x1a");
    const RunResult result = run_jokes(
        dir, {.environment = {.fake_time = MIDNIGHT,
                              .preload = TERMINATE_AT_CUT_SHIM,
                              .preload_variables = {"SHIM_SIGNAL=" + std::to_string(row.signal)}},
              .choreography = {.shell = row.shell}});
    EXPECT_EQ(result.shell_saw, row.shell_saw);
    EXPECT_FALSE(result.stopped_holding_a_lock);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(dir.read("log"), "Old line\r\nFriday, 18.12.2026 - 00:00:00.00\r\n");
    EXPECT_TRUE(result.settings_restored);
  }
}
