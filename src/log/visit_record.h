#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_string.h"
#include "platform/clock.h"

// Indexed by the clock's day of the week, 0 = Sunday.
inline constexpr const char* DAY_NAMES[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

// n in decimal, with a "0" in front when that is one digit: 7 gives "07",
// 42 gives "42", 100 gives "100".
ByteString two_digit_text(std::uint16_t n);

// The log's held output: a record is always shorter than this, so it reaches
// the file whole at the close.
inline constexpr std::size_t RECORD_BUFFER_SIZE = 128;

struct VisitRecord {
  std::uint8_t bytes[RECORD_BUFFER_SIZE];
  std::size_t size;
};

// "Friday, 3.1.1997 - 09:05:00.27" and CR LF.
VisitRecord format_visit_record(const LocalTime& when);
