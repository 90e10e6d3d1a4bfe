// Preloaded into runs of jokes-collect: the file system is one like FAT or
// some network file systems, with no unnamed files, no hard links and no
// file modes; with NO_RENAME_FLAGS set, no rename that refuses an existing
// name either.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

#include "next_symbol.h"

namespace {

int open_named(const char* symbol, const char* path, int flags, va_list rest) {
  using Real = int (*)(const char*, int, ...);
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(rest, mode_t) : 0;
  return next_symbol<Real>(symbol)(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int fd = open_named("open", path, flags, rest);
  va_end(rest);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int fd = open_named("open64", path, flags, rest);
  va_end(rest);
  return fd;
}

extern "C" int link(const char* /*from*/, const char* /*to*/) {
  errno = EPERM;
  return -1;
}

extern "C" int linkat(int /*from_folder*/, const char* /*from*/, int /*to_folder*/,
                      const char* /*to*/, int /*flags*/) {
  errno = EPERM;
  return -1;
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned flags) {
  using Real = int (*)(int, const char*, int, const char*, unsigned);
  if (flags != 0 && std::getenv("NO_RENAME_FLAGS") != nullptr) {
    errno = EINVAL;
    return -1;
  }
  return next_symbol<Real>("renameat2")(from_folder, from, to_folder, to, flags);
}

extern "C" int fchmod(int /*fd*/, mode_t /*mode*/) {
  errno = ENOSYS;
  return -1;
}
