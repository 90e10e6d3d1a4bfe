#include "platform/posix/errno_codes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct Row {
  const char* name;
  int error_number;
  FailureCode code;
};

// Every host error the program knows by name, then numbers that pass on
// unchanged, then numbers that would read as a code with another meaning.
const Row ROWS[] = {
    {"ENOENT", ENOENT, 2},
    {"EMFILE", EMFILE, 4},
    {"ENFILE", ENFILE, 4},
    {"EACCES", EACCES, 5},
    {"EPERM", EPERM, 5},
    {"ENOSPC", ENOSPC, 101},
    {"EDQUOT", EDQUOT, 101},
    {"EFBIG", EFBIG, 101},
    {"EROFS", EROFS, 150},
    {"EIO", EIO, 162},
    {"ENETDOWN", ENETDOWN, 152},
    {"ENETUNREACH", ENETUNREACH, 152},
    {"EISDIR passes", EISDIR, 21},
    {"ESPIPE passes", ESPIPE, 29},
    {"3 passes", 3, 3},
    {"99 passes", 99, 99},
    {"102 passes", 102, 102},
    {"149 passes", 149, 149},
    {"163 passes", 163, 163},
    {"254 passes", 254, 254},
    {"EINTR would read as too many open files", EINTR, 162},
    {"150 is a hardware fault's", 150, 162},
    {"152 is a hardware fault's", 152, 162},
    {"156 is a hardware fault's", 156, 162},
    {"162 is a hardware fault's", 162, 162},
    {"255 is the break's", 255, 162},
    {"256 does not fit", 256, 162},
    {"0 would read as success", 0, 162},
    {"a negative number", -1, 162},
};

bool is_listed(int error_number) {
  for (const Row& row : ROWS) {
    if (row.error_number == error_number) {
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(ErrnoCodes, HostErrorsMapToTheRunsCodes) {
  for (const Row& row : ROWS) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failure_code_from_errno(row.error_number), row.code);
  }
}

// Each of the run's codes, taken as a host error number, has its row above,
// which says whether that host error means the code or is read as a general
// failure: a code added to the run's list without its row fails here.
TEST(ErrnoCodes, EveryCodeHasARowForTheHostNumberEqualToIt) {
  for (const FailureCode code : FAILURE_CODES) {
    EXPECT_TRUE(is_listed(code)) << "no row for errno " << int{code};
  }
}

// A host error never comes out as a code whose meaning is another one: the
// report would send the user looking for the wrong cause. A number that does
// must have its row above. The general failure is where such numbers go.
TEST(ErrnoCodes, NoHostErrorReadsAsACodeWithAnotherMeaning) {
  for (int error_number = 1; error_number < 256; ++error_number) {
    const FailureCode code = failure_code_from_errno(error_number);
    if (is_reserved_code(code) && code != FAILURE_GENERAL && !is_listed(error_number)) {
      ADD_FAILURE() << "errno " << error_number << " became code " << int{code};
    }
    EXPECT_NE(code, 0) << "errno " << error_number << " read as success";
  }
}
