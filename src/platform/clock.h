#pragma once

#include <cstdint>

// One reading of the local date and time, to hundredths of a second.
struct LocalTime {
  std::uint16_t year;
  std::uint8_t month;    // 1 to 12
  std::uint8_t day;      // 1 to 31
  std::uint8_t weekday;  // 0 = Sunday to 6 = Saturday
  std::uint8_t hour;
  std::uint8_t minute;
  std::uint8_t second;
  std::uint8_t hundredths;  // rounded down
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
};
