#pragma once

#include "platform/clock.h"

// The system's real-time clock, in the local time zone.
class PosixClock final : public Clock {
 public:
  LocalTime now() override;
};
