#include "platform/errno_codes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

TEST(ErrnoCodes, HostErrorsMapToTheRunsCodes) {
  struct Row {
    const char* name;
    int error_number;
    FailureCode code;
  };
  const Row rows[] = {
      {"ENOENT", ENOENT, 2},   {"EMFILE", EMFILE, 4},      {"ENFILE", ENFILE, 4},
      {"EACCES", EACCES, 5},   {"EPERM", EPERM, 5},        {"ENOSPC", ENOSPC, 101},
      {"EDQUOT", EDQUOT, 101}, {"EROFS", EROFS, 150},      {"EIO", EIO, 162},
      {"EISDIR", EISDIR, 21},  {"ESPIPE", ESPIPE, ESPIPE}, {"ENETDOWN", ENETDOWN, 152},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failure_code_from_errno(row.error_number), row.code);
  }
}

// A host error never comes out as a code whose meaning is another one: the
// report would send the user looking for the wrong cause.
TEST(ErrnoCodes, NoHostErrorReadsAsACodeWithAnotherMeaning) {
  const std::set<int> reserved_sources = {ENOENT, EMFILE, ENFILE, EACCES, EPERM,    ENOSPC,
                                          EDQUOT, EFBIG,  EROFS,  EIO,    ENETDOWN, ENETUNREACH};
  for (int error_number = 1; error_number < 256; ++error_number) {
    const FailureCode code = failure_code_from_errno(error_number);
    const bool reserved = code == 2 || code == 4 || code == 5 || code == 100 || code == 101 ||
                          (code >= 150 && code <= 162) || code == 255;
    if (reserved && reserved_sources.count(error_number) == 0) {
      EXPECT_EQ(code, 162) << "errno " << error_number << " became code " << int{code};
    }
    EXPECT_NE(code, 0) << "errno " << error_number << " read as success";
  }
}
