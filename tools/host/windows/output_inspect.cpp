#include <windows.h>

#include <cerrno>

#include "host/output_inspect.h"
#include "host/staging_name.h"

// The names go to the system's ANSI calls, which read them in the ANSI code
// page as the C library's calls and the collection's own writing do.

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileIdentity identity_of(const BY_HANDLE_FILE_INFORMATION& information) {
  return {
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32U) | information.nFileIndexLow};
}

// Only symbolic links and junctions lead elsewhere: other reparse points
// (a cloud file's placeholder) are files of their own.
bool leads_elsewhere(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) != 0 &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

TargetKind kind_of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& information) {
  switch (GetFileType(file)) {
    case FILE_TYPE_CHAR:
      return TargetKind::DEVICE;
    case FILE_TYPE_PIPE:
      return TargetKind::PIPE;
    default:
      break;
  }
  if (leads_elsewhere(file)) {
    return TargetKind::LINK;
  }
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TargetKind::FOLDER
                                                                        : TargetKind::REGULAR;
}

bool process_ended(unsigned long process) {
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) {
    return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  }
  DWORD status = 0;
  const bool ended = GetExitCodeProcess(handle, &status) != 0 && status != STILL_ACTIVE;
  CloseHandle(handle);
  return ended;
}

}  // namespace

TargetState target_state(const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
        return {};  // the writing says what is wrong with such a name
      case ERROR_ACCESS_DENIED:
        return target_unknown(EACCES);
      default:
        return target_unknown(EIO);
    }
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  const TargetState state{0, kind_of(file, information),
                          known ? identity_of(information) : FileIdentity{}};
  CloseHandle(file);
  return state;
}

namespace {

// The identity of the file an open handle is, if it is one on disk.
bool handle_identity(HANDLE file, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || GetFileInformationByHandle(file, &information) == 0) {
    return false;
  }
  identity = identity_of(information);
  return true;
}

}  // namespace

bool input_identity(const std::string& name, FileIdentity& identity) {
  const bool standard_input = name == "-";
  HANDLE file = standard_input ? GetStdHandle(STD_INPUT_HANDLE)
                               : CreateFileA(name.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) {
    return false;
  }
  const bool known = handle_identity(file, identity);
  if (!standard_input) {
    CloseHandle(file);
  }
  return known;
}

bool standard_output_identity(FileIdentity& identity) {
  HANDLE file = GetStdHandle(STD_OUTPUT_HANDLE);
  return file != INVALID_HANDLE_VALUE && file != nullptr && handle_identity(file, identity);
}

std::string output_folder(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string::npos) {
    return ".";
  }
  // "\file" and "C:\file" are in a drive's top folder, which keeps its slash.
  const bool top = slash == 0 || name[slash - 1] == ':';
  return name.substr(0, top ? slash + 1 : slash);
}

bool folder_refuses_new_files(const std::string& /*name*/) {
  return false;
}

std::vector<std::string> leftover_stagings(const std::string& output) {
  const std::size_t slash = output.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
  std::vector<std::string> left;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return left;
  }
  do {
    const std::string path = folder + found.cFileName;
    unsigned long process = 0;
    if (is_staging_name(output, path, process) && process_ended(process)) {
      left.push_back(path);
    }
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
  return left;
}
