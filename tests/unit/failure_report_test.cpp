/*
 * Checks that a failure code and its check location are formatted into the fixed-size text of a
 * runtime error message.
 */
#include "failure_report.h"

#include <gtest/gtest.h>

#include <string>

TEST(FailureReport, ShowsCodeInThreeDigitsAndTheLocationInHex) {
  struct Row {
    FailureCode code;
    CheckLocation location;
    const char* text;
  };
  const Row rows[] = {
      {2, CheckLocation::LOG_OPEN, "Runtime error 002 at 0000:0047.\r\n"},
      {100, CheckLocation::JOKE_TEXT_READ, "Runtime error 100 at 0000:01F4.\r\n"},
      {162, CheckLocation::JOKE_CLOSE, "Runtime error 162 at 0000:025A.\r\n"},
      {21, CheckLocation::JOKE_OPEN, "Runtime error 021 at 0000:0131.\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    char report[FAILURE_REPORT_SIZE];
    format_failure_report(row.code, row.location, report);
    // The string takes the whole buffer, so each text must fill exactly FAILURE_REPORT_SIZE bytes,
    // 33 here, with no terminator.
    EXPECT_EQ(std::string(report, sizeof report), row.text);
  }
}
