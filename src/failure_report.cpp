/*
 * Fills a fixed-length report by overwriting the zeros of a template in place; no terminating null
 * is written.
 */
#include "failure_report.h"

#include <cstring>

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

}  // namespace

void format_failure_report(FailureCode code, CheckLocation location,
                           char (&report)[FAILURE_REPORT_SIZE]) {
  constexpr char PATTERN[] = "Runtime error 000 at 0000:0000.\r\n";
  static_assert(sizeof PATTERN - 1 == FAILURE_REPORT_SIZE);
  std::memcpy(report, PATTERN, FAILURE_REPORT_SIZE);
  report[14] = static_cast<char>('0' + code / 100);
  report[15] = static_cast<char>('0' + code / 10 % 10);
  report[16] = static_cast<char>('0' + code % 10);
  const auto value = static_cast<unsigned>(location);
  // Highest hex digit first: 0x01A3 is shifted by 12, 8, 4 and 0, giving "01A3".
  for (int digit = 0; digit < 4; ++digit) {
    report[26 + digit] = HEX_DIGITS[(value >> (12 - 4 * digit)) & 0xFU];
  }
}
