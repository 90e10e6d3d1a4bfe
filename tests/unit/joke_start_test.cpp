/*
 * Runs find_joke_start over small in-memory files and checks both the stop it returns and the
 * number it leaves behind. The search helper builds a new file system, break flag and reader for
 * each call, so rows share no state.
 */
#include "excerpt/joke_start.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_file_system.h"

namespace {

struct Search {
  Stop stop;
  std::string number;
};

Search search(const std::string& contents, bool break_pressed = false) {
  MemoryFileSystem files;
  files.add("anech.txt", contents);
  BreakFlag flag;
  flag.raised = break_pressed ? 1 : 0;
  FileHandle file = -1;
  files.open_existing("anech.txt", OpenMode::READ_WRITE, file);
  JokeReader reader(files, file, flag);
  ByteString number;
  Search result{find_joke_start(reader, number), {}};
  result.number.assign(reinterpret_cast<const char*>(number.data()), number.size());
  return result;
}

}  // namespace

TEST(FindJokeStart, StopsAtTheFirstDigitsFollowedByADot) {
  struct Row {
    const char* name;
    std::string contents;
    std::string number;
  };
  // The dot belongs to the number, and digits followed by another byte are dropped: "12 34. x"
  // gives "34.". The result stops growing at 255 bytes, so 254 digits leave room for the dot,
  // while 300 digits lose 45 of their own and the dot.
  const Row rows[] = {
      {"at the start", "123. text", "123."},
      {"landed inside a number", "23. text", "23."},
      {"after text", "some words\r\n7. text", "7."},
      {"a year ending a sentence counts", "in 1997. Then", "1997."},
      {"digits then a space are passed over", "12 34. x", "34."},
      {"digits then a letter are passed over", "5th 6.", "6."},
      {"digits then a line end are passed over", "42\r\n43.", "43."},
      {"a dot far from digits does not count", ". 8 .9.", "9."},
      {"a long number keeps 255 bytes", std::string(300, '1') + ".", std::string(255, '1')},
      {"exactly 254 digits keep the dot", std::string(254, '2') + ".", std::string(254, '2') + "."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Search result = search(row.contents);
    EXPECT_FALSE(result.stop);
    EXPECT_EQ(result.number, row.number);
  }
}

TEST(FindJokeStart, EndOfFileStopsWithDiskReadError) {
  struct Row {
    const char* name;
    std::string contents;
    CheckLocation location;
  };
  // The location tells which read met the end: after "99" the search is still inside digits, but
  // the space after 34 has sent it back to looking for a first digit.
  const Row rows[] = {
      {"empty", "", CheckLocation::JOKE_SEARCH_READ},
      {"no digits", "just words\r\n", CheckLocation::JOKE_SEARCH_READ},
      {"digits without a dot", "no 12 here 34 ", CheckLocation::JOKE_SEARCH_READ},
      {"ends inside digits", "text 99", CheckLocation::JOKE_DIGIT_READ},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Search result = search(row.contents);
    EXPECT_EQ(result.stop.code, FAILURE_DISK_READ);
    EXPECT_EQ(result.stop.location, row.location);
  }
}

// A read of a regular file is never interrupted, so the search itself tests
// the break key: a file without a number can still be left.
TEST(FindJokeStart, TheBreakKeyEndsTheSearchAtItsRead) {
  // With the flag down this text would end in FAILURE_DISK_READ, so the code proves that the flag
  // was noticed first.
  const Search result = search("words and no number at all", true);
  EXPECT_EQ(result.stop.code, FAILURE_BREAK);
}
