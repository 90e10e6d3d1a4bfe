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
  virtual LocalTime now() = 0;

 protected:
  // Not virtual: nothing is destroyed through the interface (each one is an
  // object of main() or of a test), and a virtual destructor's deleting form
  // would bring the C++ runtime's operator delete into the program.
  ~Clock() = default;
};
