#include "platform/windows/windows_error_codes.h"

#include <windows.h>

namespace {

struct WindowsErrorCode {
  DWORD error_number;
  FailureCode code;
};

// The one place where Windows errors meet the program's codes, beside the
// device faults below.
constexpr WindowsErrorCode WINDOWS_ERROR_CODES[] = {
    {ERROR_FILE_NOT_FOUND, FAILURE_FILE_NOT_FOUND},
    {ERROR_TOO_MANY_OPEN_FILES, FAILURE_TOO_MANY_OPEN_FILES},
    {ERROR_ACCESS_DENIED, FAILURE_ACCESS_DENIED},
    {ERROR_DISK_FULL, FAILURE_DISK_WRITE},
    {ERROR_HANDLE_DISK_FULL, FAILURE_DISK_WRITE},
    {ERROR_HANDLE_EOF, FAILURE_DISK_READ},  // a read came up short
};

// ERROR_WRITE_PROTECT (19) to ERROR_GEN_FAILURE (31) are DOS's critical-error
// numbers 0 to 12 plus 19; the device faults count them from 150.
constexpr DWORD CRITICAL_ERROR_SHIFT = FIRST_DEVICE_FAULT - ERROR_WRITE_PROTECT;
static_assert(ERROR_GEN_FAILURE + CRITICAL_ERROR_SHIFT == LAST_DEVICE_FAULT);

}  // namespace

FailureCode failure_code_from_windows_error(unsigned long error_number) {
  for (const WindowsErrorCode& entry : WINDOWS_ERROR_CODES) {
    if (entry.error_number == error_number) {
      return entry.code;
    }
  }
  if (error_number >= ERROR_WRITE_PROTECT && error_number <= ERROR_GEN_FAILURE) {
    return static_cast<FailureCode>(error_number + CRITICAL_ERROR_SHIFT);
  }
  if (error_number == 0 || is_reserved_code(error_number)) {
    return FAILURE_GENERAL;
  }
  return static_cast<FailureCode>(error_number);
}
