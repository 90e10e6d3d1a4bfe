#pragma once

#include <cstddef>
#include <cstdint>

// Every check point of the run and its fixed identifier, shown in the failure
// report after "0000:". The one list makes both the enum and CHECK_LOCATIONS,
// so a new check point cannot be left out of the tests that walk them all.
#define JOKES_CHECK_LOCATIONS(X) \
  X(LOG_OPEN, 0x0047)            \
  X(LOG_CLOSE, 0x00B5)           \
  X(JOKE_OPEN, 0x0131)           \
  X(JOKE_SEARCH_READ, 0x0176)    \
  X(JOKE_DIGIT_READ, 0x01A3)     \
  X(JOKE_TEXT_READ, 0x01F4)      \
  X(JOKE_CLOSE, 0x025A)

enum class CheckLocation : std::uint16_t {
  NONE = 0x0000,
#define JOKES_CHECK_ENUM(name, value) name = (value),
  JOKES_CHECK_LOCATIONS(JOKES_CHECK_ENUM)
#undef JOKES_CHECK_ENUM
};

inline constexpr CheckLocation CHECK_LOCATIONS[] = {
#define JOKES_CHECK_ENTRY(name, value) CheckLocation::name,
    JOKES_CHECK_LOCATIONS(JOKES_CHECK_ENTRY)
#undef JOKES_CHECK_ENTRY
};

constexpr bool check_locations_distinct() {
  constexpr std::size_t COUNT = sizeof CHECK_LOCATIONS / sizeof CHECK_LOCATIONS[0];
  for (std::size_t i = 0; i < COUNT; ++i) {
    for (std::size_t j = i + 1; j < COUNT; ++j) {
      if (CHECK_LOCATIONS[i] == CHECK_LOCATIONS[j]) {
        return false;
      }
    }
  }
  return true;
}
static_assert(check_locations_distinct(), "two check points share an identifier");
