/*
 * Takes the local time from a single GetLocalTime call, so the fields belong to one moment.
 */
#include "platform/windows/windows_clock.h"

#include <windows.h>

LocalTime WindowsClock::now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  // Hundredths are cut, not rounded: 999 milliseconds give 99, never 100.
  return LocalTime{
      .year = local.wYear,
      .month = static_cast<std::uint8_t>(local.wMonth),
      .day = static_cast<std::uint8_t>(local.wDay),
      .weekday = static_cast<std::uint8_t>(local.wDayOfWeek),  // 0 is Sunday here too
      .hour = static_cast<std::uint8_t>(local.wHour),
      .minute = static_cast<std::uint8_t>(local.wMinute),
      .second = static_cast<std::uint8_t>(local.wSecond),
      .hundredths = static_cast<std::uint8_t>(local.wMilliseconds / 10),
  };
}
