#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

// Why a run stopped, and also its exit status. 0 means no failure.
using FailureCode = std::uint8_t;

// Every code a run can end with. The one list makes both the constants and
// FAILURE_CODES, so a code added here is reserved (see is_reserved_code) and
// walked by the tests of every host's error table.
#define JOKES_FAILURE_CODES(X)      \
  X(FAILURE_FILE_NOT_FOUND, 2)      \
  X(FAILURE_TOO_MANY_OPEN_FILES, 4) \
  X(FAILURE_ACCESS_DENIED, 5)       \
  X(FAILURE_DISK_READ, 100)         \
  X(FAILURE_DISK_WRITE, 101)        \
  X(FAILURE_WRITE_PROTECTED, 150)   \
  X(FAILURE_DRIVE_NOT_READY, 152)   \
  X(FAILURE_GENERAL, 162)           \
  X(FAILURE_BREAK, 255)

inline constexpr FailureCode FAILURE_NONE = 0;
#define JOKES_FAILURE_CONSTANT(name, value) inline constexpr FailureCode name = (value);
JOKES_FAILURE_CODES(JOKES_FAILURE_CONSTANT)
#undef JOKES_FAILURE_CONSTANT

inline constexpr FailureCode FAILURE_CODES[] = {
#define JOKES_FAILURE_ENTRY(name, value) name,
    JOKES_FAILURE_CODES(JOKES_FAILURE_ENTRY)
#undef JOKES_FAILURE_ENTRY
};

// Never a run's status: a file that changed under a conditional cut (see
// FileSystem::cut), which only the log's end-mark search meets, and ignores.
inline constexpr FailureCode FAILURE_FILE_CHANGED = FAILURE_GENERAL;

// A device's fault is 150 plus its critical-error number, 0 to 12: the
// whole range is the devices', named codes or not.
inline constexpr FailureCode FIRST_DEVICE_FAULT = FAILURE_WRITE_PROTECTED;
inline constexpr FailureCode LAST_DEVICE_FAULT = FAILURE_GENERAL;

constexpr bool failure_codes_distinct() {
  constexpr std::size_t COUNT = sizeof FAILURE_CODES / sizeof FAILURE_CODES[0];
  for (std::size_t i = 0; i < COUNT; ++i) {
    if (FAILURE_CODES[i] == FAILURE_NONE) {
      return false;
    }
    for (std::size_t j = i + 1; j < COUNT; ++j) {
      if (FAILURE_CODES[i] == FAILURE_CODES[j]) {
        return false;
      }
    }
  }
  return true;
}
static_assert(failure_codes_distinct(), "two failure codes share a number, or one is 0");
static_assert(LAST_DEVICE_FAULT - FIRST_DEVICE_FAULT == 12, "the device faults are 13 numbers");

// The numbers that name one of the codes above, fall among the device
// faults, or lie past what a status holds: a host error number equal to one
// of them cannot pass on as itself without being read as that code.
constexpr bool is_reserved_code(unsigned long number) {
  return number > std::numeric_limits<FailureCode>::max() ||
         (number >= FIRST_DEVICE_FAULT && number <= LAST_DEVICE_FAULT) ||
         std::ranges::any_of(FAILURE_CODES, [number](FailureCode code) { return number == code; });
}
