/*
 * Looks at names and descriptors without changing anything on disk. A stat call fills a record,
 * from which kind_of takes the type and identity_of the device and inode numbers that make two
 * names comparable. The search for leftovers reads the output's folder and keeps staging names
 * whose process is gone.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/output_inspect.h"
#include "host/staging_name.h"

namespace {

TargetKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) {
    return TargetKind::REGULAR;
  }
  if (S_ISDIR(mode)) {
    return TargetKind::FOLDER;
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return TargetKind::DEVICE;
  }
  if (S_ISFIFO(mode)) {
    return TargetKind::PIPE;
  }
  if (S_ISLNK(mode)) {
    return TargetKind::LINK;
  }
  return TargetKind::LOCAL_SOCKET;
}

FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool process_ended(unsigned long process) {
  // Signal 0 sends nothing and only checks that the process exists. EPERM means it runs under
  // another user, so only ESRCH counts as ended.
  return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string output_folder(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  // For "/a" the slash is at 0 and substr would give an empty name, so the root is named outright;
  // "out/a" gives "out".
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool folder_refuses_new_files(const std::string& name) {
  // AT_EACCESS asks for the effective user, as creating a file does. A missing folder fails with
  // ENOENT and is not called a refusal.
  return ::faccessat(AT_FDCWD, output_folder(name).c_str(), W_OK | X_OK, AT_EACCESS) != 0 &&
         errno == EACCES;
}

TargetState target_state(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) {
    return target_unknown(errno == ENOENT ? 0 : errno);
  }
  return {0, kind_of(status.st_mode), identity_of(status)};
}

bool input_identity(const std::string& name, FileIdentity& identity) {
  struct stat status {};
  const int result = name == "-" ? ::fstat(STDIN_FILENO, &status) : ::stat(name.c_str(), &status);
  if (result != 0) {
    return false;
  }
  identity = identity_of(status);
  return true;
}

bool standard_output_identity(FileIdentity& identity) {
  struct stat status {};
  if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  identity = identity_of(status);
  return true;
}

std::vector<std::string> leftover_stagings(const std::string& output) {
  const std::size_t slash = output.rfind('/');
  // The slash is kept, so "out/a" gives paths starting "out/", and a bare name gives bare names,
  // not "./" ones.
  const std::string folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
  std::vector<std::string> left;
  DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
  if (entries == nullptr) {
    return left;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::string path = folder + entry->d_name;
    unsigned long process = 0;
    if (is_staging_name(output, path, process) && process_ended(process)) {
      left.push_back(path);
    }
  }
  ::closedir(entries);
  return left;
}
