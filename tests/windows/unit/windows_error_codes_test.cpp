#include "platform/windows/windows_error_codes.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  const char* name;
  unsigned long error_number;
  int code;
};

// Numbers written out as the system defines them, each with its name.
const Row ROWS[] = {
    {"ERROR_FILE_NOT_FOUND", 2, 2},
    {"ERROR_PATH_NOT_FOUND passes on", 3, 3},
    {"ERROR_TOO_MANY_OPEN_FILES", 4, 4},
    {"ERROR_ACCESS_DENIED", 5, 5},
    {"ERROR_INVALID_HANDLE passes on", 6, 6},
    {"ERROR_WRITE_PROTECT", 19, 150},
    {"ERROR_BAD_UNIT", 20, 151},
    {"ERROR_NOT_READY", 21, 152},
    {"ERROR_BAD_COMMAND", 22, 153},
    {"ERROR_CRC", 23, 154},
    {"ERROR_BAD_LENGTH", 24, 155},
    {"ERROR_SEEK", 25, 156},
    {"ERROR_NOT_DOS_DISK", 26, 157},
    {"ERROR_SECTOR_NOT_FOUND", 27, 158},
    {"ERROR_OUT_OF_PAPER", 28, 159},
    {"ERROR_WRITE_FAULT", 29, 160},
    {"ERROR_READ_FAULT", 30, 161},
    {"ERROR_GEN_FAILURE", 31, 162},
    {"ERROR_SHARING_VIOLATION passes on", 32, 32},
    {"ERROR_LOCK_VIOLATION passes on", 33, 33},
    {"ERROR_HANDLE_EOF is a short read", 38, 100},
    {"ERROR_HANDLE_DISK_FULL", 39, 101},
    {"ERROR_DISK_FULL", 112, 101},
    {"ERROR_TOO_MANY_SEMAPHORES would read as a short read", 100, 162},
    {"ERROR_EXCL_SEM_ALREADY_OWNED would read as a full disk", 101, 162},
    {"ERROR_INVALID_PARAMETER passes on", 87, 87},
    {"ERROR_BROKEN_PIPE passes on", 109, 109},
    {"ERROR_SYSTEM_TRACE would read as a device fault", 150, 162},
    {"ERROR_TOO_MANY_MUXWAITERS would read as a drive not ready", 152, 162},
    {"ERROR_SIGNAL_PENDING would read as a device fault", 162, 162},
    {"ERROR_EA_LIST_INCONSISTENT would read as the break", 255, 162},
    {"ERROR_DIRECTORY is past a byte", 267, 162},
    {"no error at all", 0, 162},
};

bool is_listed(unsigned long error_number) {
  for (const Row& row : ROWS) {
    if (row.error_number == error_number) {
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(WindowsErrorCodes, MapsTheSystemsNumbersToTheRunsCodes) {
  for (const Row& row : ROWS) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failure_code_from_windows_error(row.error_number), row.code);
  }
}

// Each of the run's codes, taken as a system error number, has its row
// above: a code added to the run's list without its row fails here.
TEST(WindowsErrorCodes, EveryCodeHasARowForTheSystemNumberEqualToIt) {
  for (const FailureCode code : FAILURE_CODES) {
    EXPECT_TRUE(is_listed(code)) << "no row for system error " << int{code};
  }
}

// No system error comes out as a code with another meaning unless its row
// says so; the general failure is where such numbers go.
TEST(WindowsErrorCodes, NoSystemErrorReadsAsACodeWithAnotherMeaning) {
  for (unsigned long error_number = 1; error_number < 300; ++error_number) {
    const FailureCode code = failure_code_from_windows_error(error_number);
    if (is_reserved_code(code) && code != FAILURE_GENERAL && !is_listed(error_number)) {
      ADD_FAILURE() << "system error " << error_number << " became code " << int{code};
    }
  }
}
