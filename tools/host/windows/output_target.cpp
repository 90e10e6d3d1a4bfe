#include <windows.h>

#include <cerrno>
#include <string>

#include "host/output_target.h"
#include "host/staging_name.h"

namespace {

// Held while a finished collection takes its name; the Ctrl-C handler takes
// it and never lets go, so the process ends either before the naming, with
// the temporary file still marked for deletion, or after it.
SRWLOCK naming = SRWLOCK_INIT;

BOOL WINAPI on_console_event(DWORD /*event*/) {
  AcquireSRWLockExclusive(&naming);
  return FALSE;  // the system's own handler ends the process
}

// The error numbers the messages name, as on Linux; the rest as an
// input/output error.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

int last_error() {
  return errno_of(GetLastError());
}

// The name as the C library's calls read it, in the ANSI code page.
std::wstring wide(const std::string& name) {
  const int size =
      MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), text.data(), size);
  return text;
}

bool write_all(HANDLE file, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    constexpr std::size_t MOST = 1U << 30U;
    const auto part = static_cast<DWORD>(std::min(bytes.size() - sent, MOST));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + sent, part, &written, nullptr)) {
      return false;
    }
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    sent += written;
  }
  return true;
}

// Whether the file goes when its last handle is closed, the process's end
// included: so while it is written, not once it is to be named.
bool delete_on_close(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

// A new staging file beside the collection's name: one no other run has, as
// its process number is in it. Null where none can be made.
HANDLE create_temporary(const std::string& name, std::wstring& temporary) {
  for (unsigned attempt = 0;; ++attempt) {
    temporary = wide(staging_name(name, GetCurrentProcessId(), attempt));
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return file;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) {
      return nullptr;
    }
    // else left by a run killed just as it named its file
  }
}

// Closes the complete temporary file and moves it to the name, never over
// an existing file unless replace; it is removed if it cannot take the name.
int name_temporary(HANDLE file, const std::wstring& temporary, const std::wstring& name,
                   bool replace) {
  AcquireSRWLockExclusive(&naming);
  int error = delete_on_close(file, false) ? 0 : last_error();
  CloseHandle(file);
  const DWORD how = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0U);
  if (error == 0 && !MoveFileExW(temporary.c_str(), name.c_str(), how)) {
    error = last_error();
  }
  if (error != 0) {
    DeleteFileW(temporary.c_str());
  }
  ReleaseSRWLockExclusive(&naming);
  return error;
}

}  // namespace

int write_all_to_standard_output(const std::string& bytes) {
  return write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes) ? 0 : last_error();
}

int write_file(const std::string& name, bool replace, const std::string& bytes) {
  SetConsoleCtrlHandler(on_console_event, TRUE);
  const std::wstring target = wide(name);
  std::wstring temporary;
  HANDLE file = create_temporary(name, temporary);
  if (file == nullptr) {
    return last_error();
  }
  if (!delete_on_close(file, true) || !write_all(file, bytes) || !FlushFileBuffers(file)) {
    const int error = last_error();
    CloseHandle(file);  // deletes it
    return error;
  }
  return name_temporary(file, temporary, target, replace);
}
