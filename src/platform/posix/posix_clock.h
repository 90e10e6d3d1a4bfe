#pragma once

#include "platform/clock.h"

// The system's real-time clock, in the local time zone.
class PosixClock final : public Clock {
 public:
  // Reads the time zone (TZ, or the system's own); call before the log is
  // opened. Read at the first reading, with the log open, its file could
  // find no free descriptor, and the C library would take UTC without a
  // word; read here, it needs the descriptor the log takes next, so a run
  // with none to spare stops at the log's open with code 4 instead.
  static void read_time_zone();
  LocalTime now() override;
};
