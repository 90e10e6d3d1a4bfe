/*
 * Compares the log record's text byte for byte, first the number padding alone, then whole lines
 * built from a LocalTime, line end included.
 */
#include "log/visit_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text_of(const ByteString& text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

TEST(TwoDigitText, PadsOnlySingleDigits) {
  struct Row {
    std::uint16_t n;
    const char* text;
  };
  // Two digits are a minimum, not a cut: 100 and 65535 keep all their digits.
  const Row rows[] = {{0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}, {100, "100"}, {65535, "65535"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(text_of(two_digit_text(row.n)), row.text);
  }
}

TEST(VisitRecord, UnpaddedDateZeroPaddedTime) {
  struct Row {
    LocalTime when;
    const char* line;
  };
  // The fourth field is the weekday, counted from Sunday as 0, so 5 gives Friday.
  const Row rows[] = {
      {{1997, 1, 3, 5, 9, 5, 0, 27}, "Friday, 3.1.1997 - 09:05:00.27\r\n"},
      {{2025, 12, 31, 3, 23, 59, 59, 99}, "Wednesday, 31.12.2025 - 23:59:59.99\r\n"},
      {{2000, 1, 1, 6, 0, 5, 7, 3}, "Saturday, 1.1.2000 - 00:05:07.03\r\n"},
      {{2026, 12, 20, 0, 12, 0, 0, 0}, "Sunday, 20.12.2026 - 12:00:00.00\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const VisitRecord record = format_visit_record(row.when);
    // The length comes from record.size, so the bytes need no terminating null.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes), record.size), row.line);
  }
}
