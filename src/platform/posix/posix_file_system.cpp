#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_codes.h"
#include "platform/posix/process_lifetime.h"

namespace {

FailureCode last_error() {
  return failure_code_from_errno(errno);
}

}  // namespace

FailureCode PosixFileSystem::open_existing(const char* name, OpenMode mode, FileHandle& handle) {
  int flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
  if (mode == OpenMode::APPEND) {
    flags |= O_APPEND;
  }
  handle = retry_interrupted([&] { return ::open(name, flags); });
  return handle < 0 ? last_error() : FAILURE_NONE;
}

// While the lock is held (from here to the close), nothing from outside can
// end the run: a locked file is one being changed, and it is left whole.
// Waiting for the lock can still be ended.
FailureCode PosixFileSystem::lock_exclusive(FileHandle handle) {
  if (retry_interrupted([&] { return ::flock(handle, LOCK_EX); }) < 0) {
    return last_error();
  }
  hold_endings();
  locked_ = handle;
  return FAILURE_NONE;
}

FailureCode PosixFileSystem::size(FileHandle handle, std::uint64_t& bytes) {
  struct stat status {};
  if (::fstat(handle, &status) < 0) {
    return last_error();
  }
  bytes = static_cast<std::uint64_t>(status.st_size);
  return FAILURE_NONE;
}

FailureCode PosixFileSystem::read_at(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                                     std::size_t length, std::size_t& got) {
  const ssize_t result = retry_interrupted(
      [&] { return ::pread(handle, buffer, length, static_cast<off_t>(offset)); });
  got = result < 0 ? 0 : static_cast<std::size_t>(result);
  return result < 0 ? last_error() : FAILURE_NONE;
}

FailureCode PosixFileSystem::read(FileHandle handle, std::uint8_t* buffer, std::size_t length,
                                  std::size_t& got) {
  const ssize_t result = retry_interrupted([&] { return ::read(handle, buffer, length); });
  got = result < 0 ? 0 : static_cast<std::size_t>(result);
  return result < 0 ? last_error() : FAILURE_NONE;
}

FailureCode PosixFileSystem::write(FileHandle handle, const std::uint8_t* bytes, std::size_t length,
                                   std::size_t& written) {
  written = 0;
  while (written < length) {
    const ssize_t result =
        retry_interrupted([&] { return ::write(handle, bytes + written, length - written); });
    if (result < 0) {
      return last_error();
    }
    if (result == 0) {
      return FAILURE_NONE;  // the device took nothing more; the caller sees the shortfall
    }
    written += static_cast<std::size_t>(result);
  }
  return FAILURE_NONE;
}

// Programs that take no lock (a shell's "> log" or ">> log") may change the
// file at any moment. Its size is looked at once more right before the cut,
// which leaves only the moment between two system calls for them; the host
// has no cut that tests the size itself.
FailureCode PosixFileSystem::cut(FileHandle handle, std::uint64_t from_size, std::uint64_t length) {
  std::uint64_t now = 0;
  if (const FailureCode failure = size(handle, now); failure != FAILURE_NONE) {
    return failure;
  }
  if (now != from_size || length > now) {
    return FAILURE_FILE_CHANGED;
  }
  return retry_interrupted([&] { return ::ftruncate(handle, static_cast<off_t>(length)); }) < 0
             ? last_error()
             : FAILURE_NONE;
}

// The process's file-size limit (ulimit -f): a write that would reach past
// it fails with EFBIG.
FailureCode PosixFileSystem::room_for(FileHandle /*handle*/, std::uint64_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      size <= limit.rlim_cur) {
    return FAILURE_NONE;
  }
  return failure_code_from_errno(EFBIG);
}

FailureCode PosixFileSystem::close(FileHandle handle) {
  // Linux releases the descriptor even when close reports an error, so the
  // call is never repeated.
  const FailureCode closed = ::close(handle) < 0 ? last_error() : FAILURE_NONE;
  if (handle == locked_) {
    locked_ = -1;
    release_endings();
  }
  return closed;
}
