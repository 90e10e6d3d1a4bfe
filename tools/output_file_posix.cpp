#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "output_target.h"

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as for any new file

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

std::string folder_of(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : name.substr(0, slash);
}

// Gives the unnamed file fd the name; 0, or the error number (EEXIST if the
// name is taken).
int link_unnamed(int fd, const std::string& name) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return 0;
  }
  if (errno != ENOENT) {
    return errno;
  }
  // Without /proc, the call that needs the privilege to find files by
  // descriptor.
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Keeps the interrupting signals waiting for the few calls between a name
// given and a name taken away.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t held;
    ::sigemptyset(&held);
    for (const int signal_number : INTERRUPTS) {
      ::sigaddset(&held, signal_number);
    }
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
  InterruptsHeld(InterruptsHeld&&) = delete;
  InterruptsHeld& operator=(InterruptsHeld&&) = delete;

 private:
  sigset_t before_{};
};

// A name cannot be linked over an existing file: the unnamed file gets a
// name of its own beside it first, which then replaces the old file.
int replace_with_unnamed(int fd, const std::string& name) {
  const InterruptsHeld held;
  for (unsigned attempt = 0;; ++attempt) {
    const std::string staged =
        name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int error = link_unnamed(fd, staged);
    if (error == EEXIST) {
      continue;  // left by a run killed just here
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

int write_unnamed(int fd, const std::string& name, bool replace, const std::string& bytes) {
  int error = 0;
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
    error = errno;
  } else {
    error = replace ? replace_with_unnamed(fd, name) : link_unnamed(fd, name);
  }
  ::close(fd);  // after fsync its result tells nothing more
  return error;
}

// A file system without unnamed files (FAT, say) gets a named temporary
// file, which a signal handler removes if the run is interrupted.
char removal_path[PATH_MAX];

extern "C" void remove_and_end(int signal_number) {
  ::unlink(removal_path);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void remove_if_interrupted(const std::string& path) {
  std::strncpy(removal_path, path.c_str(), sizeof removal_path - 1);
  for (const int signal_number : INTERRUPTS) {
    ::signal(signal_number, path.empty() ? SIG_DFL : remove_and_end);
  }
}

int write_named(const std::string& name, bool replace, const std::string& bytes) {
  std::string temporary = name + ".XXXXXX";
  int fd = -1;
  int error = 0;
  {
    const InterruptsHeld held;  // until the handler knows the name
    fd = ::mkstemp(temporary.data());
    error = errno;
    if (fd >= 0) {
      remove_if_interrupted(temporary);
    }
  }
  if (fd < 0) {
    return error;
  }
  error = 0;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, NEW_FILE_MODE & ~mask) != 0 || !write_all(fd, bytes) || ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0) {
    const bool named = replace ? ::rename(temporary.c_str(), name.c_str()) == 0
                               : ::link(temporary.c_str(), name.c_str()) == 0;
    error = named ? 0 : errno;
  }
  if (error != 0 || !replace) {
    ::unlink(temporary.c_str());
  }
  remove_if_interrupted("");
  return error;
}

}  // namespace

int write_standard_output(const std::string& bytes) {
  return write_all(STDOUT_FILENO, bytes) ? 0 : errno;
}

// Unnamed (O_TMPFILE) where the file system has such files, so that even a
// kill leaves nothing behind.
int write_file(const std::string& name, bool replace, const std::string& bytes) {
  const int fd = ::open(folder_of(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NEW_FILE_MODE);
  if (fd >= 0) {
    return write_unnamed(fd, name, replace, bytes);
  }
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    return write_named(name, replace, bytes);
  }
  return errno;
}
