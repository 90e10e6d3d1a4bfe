/*
 * Splits one reading of the real-time clock into local calendar fields, so the hundredths always
 * belong to the second beside them.
 */
#include "platform/posix/posix_clock.h"

#include <ctime>

void PosixClock::read_time_zone() {
  ::tzset();
}

LocalTime PosixClock::now() {
  timespec instant{};
  ::clock_gettime(CLOCK_REALTIME, &instant);
  tm local{};
  ::localtime_r(&instant.tv_sec, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1. Hundredths are cut,
  // not rounded: 999,999,999 ns gives 99, never 100.
  return LocalTime{
      .year = static_cast<std::uint16_t>(local.tm_year + 1900),
      .month = static_cast<std::uint8_t>(local.tm_mon + 1),
      .day = static_cast<std::uint8_t>(local.tm_mday),
      .weekday = static_cast<std::uint8_t>(local.tm_wday),
      .hour = static_cast<std::uint8_t>(local.tm_hour),
      .minute = static_cast<std::uint8_t>(local.tm_min),
      .second = static_cast<std::uint8_t>(local.tm_sec),
      .hundredths = static_cast<std::uint8_t>(instant.tv_nsec / 10'000'000),
  };
}
