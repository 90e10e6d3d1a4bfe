// Preloaded into runs of jokes-collect: with SIGNAL_AT_FSYNC set to a
// signal's number, that signal arrives as the finished collection is
// flushed, the staging file complete and not yet named; with LINK_AT_FSYNC
// set to a name, a symbolic link of that name appears then; with
// RENAME_FAILS set, every rename fails as on a failing disk.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "next_symbol.h"

extern "C" int fsync(int fd) {
  using Real = int (*)(int);
  static const auto real = next_symbol<Real>("fsync");
  if (const char* signal_number = std::getenv("SIGNAL_AT_FSYNC"); signal_number != nullptr) {
    std::raise(std::atoi(signal_number));
  }
  if (const char* link = std::getenv("LINK_AT_FSYNC"); link != nullptr) {
    if (::symlink("elsewhere", link) != 0) {
      std::abort();  // the test would find no link where it expects one
    }
  }
  return real(fd);
}

namespace {

int rename_failure() {
  if (std::getenv("RENAME_FAILS") == nullptr) {
    return 0;
  }
  errno = EIO;
  return -1;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  using Real = int (*)(const char*, const char*);
  static const auto real = next_symbol<Real>("rename");
  return rename_failure() != 0 ? -1 : real(from, to);
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned flags) {
  using Real = int (*)(int, const char*, int, const char*, unsigned);
  static const auto real = next_symbol<Real>("renameat2");
  return rename_failure() != 0 ? -1 : real(from_folder, from, to_folder, to, flags);
}
