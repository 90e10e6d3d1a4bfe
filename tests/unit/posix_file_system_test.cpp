#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files_in_a_folder.h"

namespace fs = std::filesystem;

using PosixFiles = FilesInAFolder<PosixFileSystem>;

TEST_F(PosixFiles, OpeningNeverCreatesTheFile) {
  EXPECT_EQ(files.open_existing("log", OpenMode::APPEND, handle), FAILURE_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists("log"));
}

TEST_F(PosixFiles, AFolderIsNoFileToOpen) {
  fs::create_directory("anech.txt");
  EXPECT_EQ(files.open_existing("anech.txt", OpenMode::READ_WRITE, handle), 21);  // EISDIR
}

// Another run's open of the log waits until this one closes it.
TEST_F(PosixFiles, TheLockHoldsOtherRunsOffUntilTheClose) {
  write("log", "");
  const auto other_run_gets_it = [] {
    const int other = ::open("log", O_RDWR | O_CLOEXEC);
    const bool got = ::flock(other, LOCK_EX | LOCK_NB) == 0;
    ::close(other);
    return got;
  };
  ASSERT_EQ(files.open_existing("log", OpenMode::APPEND, handle), FAILURE_NONE);
  EXPECT_EQ(files.lock_exclusive(handle), FAILURE_NONE);
  EXPECT_FALSE(other_run_gets_it());
  EXPECT_EQ(files.close(handle), FAILURE_NONE);
  EXPECT_TRUE(other_run_gets_it());
}

// The log's way: locked, its tail read, cut at the end mark, the record
// appended at the end (whatever the position), closed.
TEST_F(PosixFiles, CutsAndAppendsAtTheEnd) {
  write("log", "one\r\n\x1atail");
  ASSERT_EQ(files.open_existing("log", OpenMode::APPEND, handle), FAILURE_NONE);
  EXPECT_EQ(files.lock_exclusive(handle), FAILURE_NONE);
  std::uint64_t size = 0;
  EXPECT_EQ(files.size(handle, size), FAILURE_NONE);
  EXPECT_EQ(size, 10U);
  std::uint8_t tail[4] = {};
  std::size_t got = 0;
  EXPECT_EQ(files.read_at(handle, 6, tail, sizeof tail, got), FAILURE_NONE);
  EXPECT_EQ(text_of(tail, got), "tail");
  // A size that is no longer the file's leaves it uncut.
  EXPECT_EQ(files.cut(handle, 9, 5), FAILURE_FILE_CHANGED);
  EXPECT_EQ(read("log"), "one\r\n\x1atail");
  EXPECT_EQ(files.cut(handle, 10, 5), FAILURE_NONE);
  std::size_t written = 0;
  EXPECT_EQ(files.write(handle, bytes_of("two\r\n"), 5, written), FAILURE_NONE);
  EXPECT_EQ(written, 5U);
  EXPECT_EQ(files.close(handle), FAILURE_NONE);
  EXPECT_EQ(read("log"), "one\r\ntwo\r\n");
}

// Past the end a read gets nothing and no error; the reader makes that the
// short read's code.
TEST_F(PosixFiles, ReadsNothingPastTheEnd) {
  write("anech.txt", "12. joke");
  ASSERT_EQ(files.open_existing("anech.txt", OpenMode::READ_WRITE, handle), FAILURE_NONE);
  std::uint8_t buffer[16] = {};
  std::size_t got = 0;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), FAILURE_NONE);
  EXPECT_EQ(text_of(buffer, got), "12. joke");
  got = 99;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), FAILURE_NONE);
  EXPECT_EQ(got, 0U);
  got = 99;
  EXPECT_EQ(files.read_at(handle, 100, buffer, sizeof buffer, got), FAILURE_NONE);
  EXPECT_EQ(got, 0U);
  EXPECT_EQ(files.close(handle), FAILURE_NONE);
}

// The file-size limit (ulimit -f) as the host reports it: room up to the
// limit, the write's code past it.
TEST_F(PosixFiles, RoomForTheRecordFollowsTheFileSizeLimit) {
  write("log", "");
  ASSERT_EQ(files.open_existing("log", OpenMode::APPEND, handle), FAILURE_NONE);
  EXPECT_EQ(files.room_for(handle, 1'000'000), FAILURE_NONE);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit lowered = before;
  lowered.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  EXPECT_EQ(files.room_for(handle, 100), FAILURE_NONE);
  EXPECT_EQ(files.room_for(handle, 101), FAILURE_DISK_WRITE);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(files.close(handle), FAILURE_NONE);
}
