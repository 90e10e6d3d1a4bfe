#pragma once

#include <cstdint>

// The fixed identifier of each check point, shown in the failure report after
// "0000:". Each value belongs to exactly one check.
enum class CheckLocation : std::uint16_t {
  none = 0x0000,
  log_open = 0x0047,
  log_close = 0x00B5,
  joke_open = 0x0131,
  joke_search_read = 0x0176,
  joke_digit_read = 0x01A3,
  joke_text_read = 0x01F4,
  joke_close = 0x025A,
};
