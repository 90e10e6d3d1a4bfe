#pragma once

#include "platform/clock.h"

// The system's clock in local time, as the console's user has set it.
class WindowsClock final : public Clock {
 public:
  LocalTime now() override;
};
