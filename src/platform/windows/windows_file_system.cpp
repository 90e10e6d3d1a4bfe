#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include "platform/windows/windows_error_codes.h"

namespace {

constexpr int MAX_NAME = 260;
// One read or write call takes at most this many bytes.
constexpr std::size_t MAX_TRANSFER = 1U << 30U;

FailureCode last_error() {
  return failure_code_from_windows_error(GetLastError());
}

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32U);
  return position;
}

// The whole file, as far as a lock can reach.
constexpr DWORD WHOLE_FILE = MAXDWORD;

// A synchronous read that meets the end of the file says so with an error;
// here, as on every other host, it is a read of nothing.
FailureCode finish_read(BOOL done, DWORD transferred, std::size_t& got) {
  got = transferred;
  if (done || GetLastError() == ERROR_HANDLE_EOF) {
    return FAILURE_NONE;
  }
  got = 0;
  return last_error();
}

DWORD transfer_size(std::size_t length) {
  return static_cast<DWORD>(length < MAX_TRANSFER ? length : MAX_TRANSFER);
}

}  // namespace

FailureCode WindowsFileSystem::open_existing(const char* name, OpenMode mode, FileHandle& handle) {
  wchar_t wide[MAX_NAME];
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, MAX_NAME) == 0) {
    return last_error();
  }
  // Other runs may open the file meanwhile: the log's lock makes them take
  // turns where it matters.
  HANDLE file = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return last_error();
  }
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (files_[slot].handle == nullptr) {
      files_[slot] = OpenFile{file, mode == OpenMode::APPEND, false};
      handle = slot;
      return FAILURE_NONE;
    }
  }
  CloseHandle(file);
  return FAILURE_TOO_MANY_OPEN_FILES;
}

FailureCode WindowsFileSystem::lock_exclusive(FileHandle handle) {
  OVERLAPPED from_start{};
  if (!LockFileEx(files_[handle].handle, LOCKFILE_EXCLUSIVE_LOCK, 0, WHOLE_FILE, WHOLE_FILE,
                  &from_start)) {
    return last_error();
  }
  files_[handle].locked = true;
  return FAILURE_NONE;
}

FailureCode WindowsFileSystem::size(FileHandle handle, std::uint64_t& bytes) {
  LARGE_INTEGER file_size{};
  if (!GetFileSizeEx(files_[handle].handle, &file_size)) {
    return last_error();
  }
  bytes = static_cast<std::uint64_t>(file_size.QuadPart);
  return FAILURE_NONE;
}

FailureCode WindowsFileSystem::read_at(FileHandle handle, std::uint64_t offset,
                                       std::uint8_t* buffer, std::size_t length, std::size_t& got) {
  OVERLAPPED position = at_offset(offset);
  DWORD transferred = 0;
  const BOOL done =
      ReadFile(files_[handle].handle, buffer, transfer_size(length), &transferred, &position);
  return finish_read(done, transferred, got);
}

FailureCode WindowsFileSystem::read(FileHandle handle, std::uint8_t* buffer, std::size_t length,
                                    std::size_t& got) {
  DWORD transferred = 0;
  const BOOL done =
      ReadFile(files_[handle].handle, buffer, transfer_size(length), &transferred, nullptr);
  return finish_read(done, transferred, got);
}

FailureCode WindowsFileSystem::write(FileHandle handle, const std::uint8_t* bytes,
                                     std::size_t length, std::size_t& written) {
  written = 0;
  HANDLE file = files_[handle].handle;
  // Appending: every write goes to the end as it stands, after any cut.
  if (files_[handle].append && !SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) {
    return last_error();
  }
  while (written < length) {
    DWORD transferred = 0;
    if (!WriteFile(file, bytes + written, transfer_size(length - written), &transferred, nullptr)) {
      return last_error();
    }
    if (transferred == 0) {
      return FAILURE_NONE;  // the device took nothing more; the caller sees the shortfall
    }
    written += transferred;
  }
  return FAILURE_NONE;
}

// As on other hosts, a file another program has changed since the caller
// looked is not cut.
FailureCode WindowsFileSystem::cut(FileHandle handle, std::uint64_t from_size,
                                   std::uint64_t length) {
  std::uint64_t now = 0;
  if (const FailureCode failure = size(handle, now); failure != FAILURE_NONE) {
    return failure;
  }
  if (now != from_size || length > now) {
    return FAILURE_FILE_CHANGED;
  }
  HANDLE file = files_[handle].handle;
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(length);
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    return last_error();
  }
  return FAILURE_NONE;
}

// Windows sets a process no file-size limit.
FailureCode WindowsFileSystem::room_for(FileHandle /*handle*/, std::uint64_t /*size*/) {
  return FAILURE_NONE;
}

FailureCode WindowsFileSystem::close(FileHandle handle) {
  OpenFile& open = files_[handle];
  // The lock goes first: the system frees a closed handle's locks only in
  // its own time, and the next run should not wait for that.
  if (open.locked) {
    OVERLAPPED from_start{};
    UnlockFileEx(open.handle, 0, WHOLE_FILE, WHOLE_FILE, &from_start);
  }
  // The handle is gone even when closing it reports an error.
  const BOOL closed = CloseHandle(open.handle);
  open = OpenFile{};
  return closed ? FAILURE_NONE : last_error();
}
