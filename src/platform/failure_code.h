#pragma once

#include <cstdint>

// Why a run stopped, and also its exit status. 0 means no failure.
using FailureCode = std::uint8_t;

inline constexpr FailureCode FAILURE_NONE = 0;
inline constexpr FailureCode FAILURE_FILE_NOT_FOUND = 2;
inline constexpr FailureCode FAILURE_TOO_MANY_OPEN_FILES = 4;
inline constexpr FailureCode FAILURE_ACCESS_DENIED = 5;
inline constexpr FailureCode FAILURE_DISK_READ = 100;
inline constexpr FailureCode FAILURE_DISK_WRITE = 101;
inline constexpr FailureCode FAILURE_WRITE_PROTECTED = 150;
inline constexpr FailureCode FAILURE_DRIVE_NOT_READY = 152;
inline constexpr FailureCode FAILURE_GENERAL = 162;
inline constexpr FailureCode FAILURE_INTERRUPTED = 255;
// Never a run's status: a file that changed under a conditional cut (see
// FileSystem::cut), which only the log's end-mark search meets, and ignores.
inline constexpr FailureCode FAILURE_FILE_CHANGED = FAILURE_GENERAL;

// The numbers that name one of the codes above, or lie past them: a host
// error number equal to one of them cannot pass on as itself without being
// read as that code.
constexpr bool is_reserved_code(unsigned long number) {
  return number == FAILURE_FILE_NOT_FOUND || number == FAILURE_TOO_MANY_OPEN_FILES ||
         number == FAILURE_ACCESS_DENIED || number == FAILURE_DISK_READ ||
         number == FAILURE_DISK_WRITE || (number >= 150 && number <= 162) || number >= 255;
}
