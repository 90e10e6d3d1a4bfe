#include "platform/posix/errno_codes.h"

#include <cerrno>

namespace {

struct ErrnoCode {
  int error_number;
  FailureCode code;
};

// The one place where host errors meet the program's codes.
constexpr ErrnoCode ERRNO_CODES[] = {
    {ENOENT, FAILURE_FILE_NOT_FOUND},
    {EMFILE, FAILURE_TOO_MANY_OPEN_FILES},
    {ENFILE, FAILURE_TOO_MANY_OPEN_FILES},
    {EACCES, FAILURE_ACCESS_DENIED},
    {EPERM, FAILURE_ACCESS_DENIED},
    {ENOSPC, FAILURE_DISK_WRITE},
    {EDQUOT, FAILURE_DISK_WRITE},
    {EFBIG, FAILURE_DISK_WRITE},  // the file takes no more bytes
    {EROFS, FAILURE_WRITE_PROTECTED},
    {EIO, FAILURE_GENERAL},  // EIO is 5 on Linux, which would read as "access denied"
    // Numbers that equal a code of ours with another meaning: a network file
    // system that cannot be reached is a drive that is not ready.
    {ENETDOWN, FAILURE_DRIVE_NOT_READY},
    {ENETUNREACH, FAILURE_DRIVE_NOT_READY},
};

}  // namespace

FailureCode failure_code_from_errno(int error_number) {
  for (const ErrnoCode& entry : ERRNO_CODES) {
    if (entry.error_number == error_number) {
      return entry.code;
    }
  }
  if (error_number <= 0 || is_reserved_code(static_cast<unsigned long>(error_number))) {
    return FAILURE_GENERAL;
  }
  return static_cast<FailureCode>(error_number);
}
