#include "platform/windows/windows_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_in_a_folder.h"

namespace fs = std::filesystem;

using WindowsFiles = FilesInAFolder<WindowsFileSystem>;

TEST_F(WindowsFiles, OpeningNeverCreatesTheFile) {
  EXPECT_EQ(files.open_existing("log", OpenMode::APPEND, handle), 2);
  EXPECT_FALSE(fs::exists("log"));
}

TEST_F(WindowsFiles, AFolderIsNoFileToOpen) {
  fs::create_directory("anech.txt");
  EXPECT_EQ(files.open_existing("anech.txt", OpenMode::READ_WRITE, handle), 5);
}

// The log's way: locked, its tail read, cut at the end mark, the record
// appended at the end, closed.
TEST_F(WindowsFiles, CutsAndAppendsAtTheEnd) {
  write("log", "one\r\n\x1atail");
  ASSERT_EQ(files.open_existing("log", OpenMode::APPEND, handle), 0);
  EXPECT_EQ(files.lock_exclusive(handle), 0);
  std::uint64_t size = 0;
  EXPECT_EQ(files.size(handle, size), 0);
  EXPECT_EQ(size, 10U);
  std::uint8_t tail[4] = {};
  std::size_t got = 0;
  EXPECT_EQ(files.read_at(handle, 6, tail, sizeof tail, got), 0);
  EXPECT_EQ(text_of(tail, got), "tail");
  // A size that is no longer the file's leaves it uncut.
  EXPECT_NE(files.cut(handle, 9, 5), 0);
  EXPECT_EQ(files.cut(handle, 10, 5), 0);
  std::size_t written = 0;
  EXPECT_EQ(files.write(handle, bytes_of("two\r\n"), 5, written), 0);
  EXPECT_EQ(written, 5U);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(read("log"), "one\r\ntwo\r\n");
}

// Past the end a read gets nothing and no error; the reader makes that the
// short read's code.
TEST_F(WindowsFiles, ReadsNothingPastTheEnd) {
  write("anech.txt", "12. joke");
  ASSERT_EQ(files.open_existing("anech.txt", OpenMode::READ_WRITE, handle), 0);
  std::uint8_t buffer[16] = {};
  std::size_t got = 0;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(text_of(buffer, got), "12. joke");
  got = 99;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0U);
  got = 99;
  EXPECT_EQ(files.read_at(handle, 100, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0U);
  EXPECT_EQ(files.close(handle), 0);
}
