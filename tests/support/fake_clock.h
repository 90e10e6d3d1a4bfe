#pragma once

#include <functional>

#include "platform/clock.h"

// A clock that always reads the same moment; on_read runs at every reading,
// so a test can press the break key while the log is written.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(LocalTime moment) : moment_(moment) {}
  LocalTime now() override {
    if (on_read) {
      on_read();
    }
    return moment_;
  }
  std::function<void()> on_read;

 private:
  LocalTime moment_;
};

// A moment of Friday, 18 December 2026.
constexpr LocalTime at_time(int hour, int minute, int second, int hundredths) {
  return LocalTime{2026,
                   12,
                   18,
                   5,
                   static_cast<std::uint8_t>(hour),
                   static_cast<std::uint8_t>(minute),
                   static_cast<std::uint8_t>(second),
                   static_cast<std::uint8_t>(hundredths)};
}

// The usual clock: midnight seeds 0, which jumps to offset 0.
inline constexpr LocalTime MIDNIGHT = at_time(0, 0, 0, 0);
