/*
 * Feeds terminal replies, whole and broken, to parse_cursor_report and checks the column: counted
 * from 0, so a reported 12 gives 11, and -1 when the reply holds no usable report.
 */
#include "platform/cursor_report.h"

#include <gtest/gtest.h>

#include <string>

TEST(CursorReport, FindsTheColumnOfACompleteReport) {
  struct Row {
    const char* name;
    std::string reply;
    int column;
  };
  const Row rows[] = {
      {"plain", "\x1b[5;12R", 11},
      {"first column", "\x1b[1;1R", 0},
      {"after typed keys", "ab\x1b[24;80R", 79},
      {"incomplete", "\x1b[5;1", -1},
      {"no row", "\x1b[;3R", -1},
      {"column zero is no column", "\x1b[3;0R", -1},
      {"other sequence first", "\x1b[A\x1b[2;7R", 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(parse_cursor_report(row.reply.data(), row.reply.size()), row.column);
  }
}
