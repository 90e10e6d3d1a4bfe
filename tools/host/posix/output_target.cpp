#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "host/output_inspect.h"
#include "host/output_target.h"
#include "host/staging_name.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/signals_held.h"

namespace {

constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as for any new file

// Each call only some systems have (Linux's) sits in a function of its own,
// with what it does where the system lacks the call, or where the build
// takes the POSIX way everywhere (JOKES_POSIX_ONLY) to keep that way tested.

// An unnamed file in folder, so that even a kill leaves nothing behind; -1
// with errno EOPNOTSUPP where the system has no such files.
int open_unnamed(const std::string& folder) {
#if defined(O_TMPFILE) && !defined(JOKES_POSIX_ONLY)
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NEW_FILE_MODE);
#else
  static_cast<void>(folder);
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Names the file fd by its descriptor alone, a call that needs privilege;
// 0, or the error number, ENOENT where the system has no such call.
int link_by_descriptor(int fd, const std::string& name) {
#if defined(AT_EMPTY_PATH) && !defined(JOKES_POSIX_ONLY)
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
#else
  static_cast<void>(fd);
  static_cast<void>(name);
  return ENOENT;
#endif
}

// Renames from to to unless to exists; 0, or the error number (EEXIST if
// it does), ENOSYS where the system has no such rename.
int rename_no_replace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE) && !defined(JOKES_POSIX_ONLY)
  const int renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  return renamed == 0 ? 0 : errno;
#else
  static_cast<void>(from);
  static_cast<void>(to);
  return ENOSYS;
#endif
}

// The errors of a call that the system or the file system does not have.
bool is_missing_call(int error) {
  return error == ENOSYS || error == EINVAL || error == EOPNOTSUPP;
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      if (written == 0) {
        errno = ENOSPC;
      }
      return false;
    }
    sent += static_cast<std::size_t>(written);
  }
  return true;
}

// Gives the unnamed file fd the name; 0, or the error number (EEXIST if the
// name is taken).
int link_unnamed(int fd, const std::string& name) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return 0;
  }
  // Without /proc, by the descriptor alone.
  return errno == ENOENT ? link_by_descriptor(fd, name) : errno;
}

// A name cannot be linked over an existing file: the unnamed file gets a
// staging name first, which then replaces the old file. The signals wait
// meanwhile, so only a kill can leave the staging name.
int replace_with_unnamed(int fd, const std::string& name) {
  const SignalsHeld held(ending_signal_set());
  for (unsigned attempt = 0;; ++attempt) {
    const std::string staged = staging_name(name, static_cast<unsigned long>(::getpid()), attempt);
    const int error = link_unnamed(fd, staged);
    if (error == EEXIST) {
      continue;  // left by a killed run of the same process number
    }
    if (error != 0) {
      return error;
    }
    if (::rename(staged.c_str(), name.c_str()) != 0) {
      const int rename_error = errno;
      ::unlink(staged.c_str());
      return rename_error;
    }
    return 0;
  }
}

// The file replacing name gets its mode and, where the system allows (as
// root), its owner and group: a user's collection stays one its user can
// open as before. Owner first, as a change of owner may clear set-ID bits.
// Best effort: a file system without owners or modes (FAT) refuses them,
// and the collection is written all the same.
void keep_owner_and_mode(int fd, const std::string& name) {
  struct stat old {};
  if (::stat(name.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
    return;
  }
  [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
  [[maybe_unused]] const int moded = ::fchmod(fd, old.st_mode & 07777U);
}

// Fills the new file fd with the collection, on the disk before it takes a
// name; one replacing name first gets the old file's owner and mode. 0, or
// the error number.
int fill(int fd, const std::string& name, bool replace, const std::string& bytes) {
  if (replace) {
    keep_owner_and_mode(fd, name);
  }
  return write_all(fd, bytes) && ::fsync(fd) == 0 ? 0 : errno;
}

int write_unnamed(int fd, const std::string& name, bool replace, const std::string& bytes) {
  int error = fill(fd, name, replace, bytes);
  if (error == 0) {
    error = replace ? replace_with_unnamed(fd, name) : link_unnamed(fd, name);
  }
  ::close(fd);  // after fsync its result tells nothing more
  return error;
}

// On a file system without unnamed files (FAT, say) the staging file has a
// name from the start; a handler for every ending signal removes it first
// (platform/posix/ending_signals.h; the file size limit's is ignored while
// writing instead, see fail_writes_past_size_limit).
char removal_path[PATH_MAX];
struct sigaction previous[NSIG];

extern "C" void remove_and_end(int signal_number) {
  ::unlink(removal_path);
  ::sigaction(signal_number, &previous[signal_number], nullptr);
  ::raise(signal_number);  // delivered as the handler returns
}

// Sets the handler for the ending signals that are not ignored (nohup's
// SIGHUP stays ignored), or with an empty path puts back what was there.
void remove_if_ended(const std::string& path) {
  const sigset_t endings = ending_signal_set();
  std::strncpy(removal_path, path.c_str(), sizeof removal_path - 1);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (::sigismember(&endings, signal_number) != 1) {
      continue;
    }
    if (path.empty()) {
      ::sigaction(signal_number, &previous[signal_number], nullptr);
      continue;
    }
    ::sigaction(signal_number, nullptr, &previous[signal_number]);
    if (previous[signal_number].sa_handler == SIG_DFL) {
      struct sigaction removing {};
      removing.sa_handler = remove_and_end;
      ::sigaction(signal_number, &removing, nullptr);
    }
  }
}

// A new staging file; -1, with errno, if none can be made.
int create_staged(const std::string& name, std::string& staged) {
  for (unsigned attempt = 0;; ++attempt) {
    staged = staging_name(name, static_cast<unsigned long>(::getpid()), attempt);
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
}

// The POSIX way to give the staging file the name unless it is taken: a
// link never replaces a file, and the staging name goes with the rest. A
// file system without links (FAT) has the name looked at just before.
int link_no_replace(const std::string& staged, const std::string& name) {
  if (::link(staged.c_str(), name.c_str()) == 0) {
    return 0;
  }
  if (errno != EPERM && !is_missing_call(errno)) {
    return errno;
  }
  struct stat status {};
  if (::lstat(name.c_str(), &status) == 0) {
    return EEXIST;
  }
  return ::rename(staged.c_str(), name.c_str()) == 0 ? 0 : errno;
}

// The complete staging file takes the name, but never that of a file that
// appeared meanwhile: in one rename where the system can refuse an existing
// name, else as link_no_replace does.
int take_name(const std::string& staged, const std::string& name) {
  const int error = rename_no_replace(staged, name);
  return is_missing_call(error) ? link_no_replace(staged, name) : error;
}

int write_named(const std::string& name, bool replace, const std::string& bytes) {
  std::string staged;
  int fd = -1;
  {
    const SignalsHeld held(ending_signal_set());  // until the handler knows the name
    fd = create_staged(name, staged);
    if (fd < 0) {
      return errno;
    }
    remove_if_ended(staged);
  }
  // No mode to set for a new file: it was made with the one a new file gets.
  int error = fill(fd, name, replace, bytes);
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  const SignalsHeld held(ending_signal_set());
  if (error == 0) {
    error = replace ? (::rename(staged.c_str(), name.c_str()) == 0 ? 0 : errno)
                    : take_name(staged, name);
  }
  ::unlink(staged.c_str());  // already gone once renamed
  remove_if_ended("");
  return error;
}

// A write past the file size limit fails with EFBIG, to be said and cleaned
// up after as any failed write, rather than end the run without a word. A
// disposition the caller chose stays.
void fail_writes_past_size_limit() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    ::signal(SIGXFSZ, SIG_IGN);
  }
}

}  // namespace

int write_all_to_standard_output(const std::string& bytes) {
  fail_writes_past_size_limit();
  return write_all(STDOUT_FILENO, bytes) ? 0 : errno;
}

// Unnamed where the system and the file system have such files.
int write_file(const std::string& name, bool replace, const std::string& bytes) {
  fail_writes_past_size_limit();
  const int fd = open_unnamed(output_folder(name));
  if (fd >= 0) {
    return write_unnamed(fd, name, replace, bytes);
  }
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    return write_named(name, replace, bytes);
  }
  return errno;
}
