#pragma once

#include "platform/file_system.h"

// Files in the current directory, through the Win32 file calls. A FileHandle
// is a slot in a small table of the system's handles: a run holds at most one
// file open at a time.
class WindowsFileSystem final : public FileSystem {
 public:
  WindowsFileSystem() = default;
  WindowsFileSystem(const WindowsFileSystem&) = delete;
  WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;
  ~WindowsFileSystem() = default;

  JOKES_FILE_SYSTEM_OVERRIDES

 private:
  static constexpr int SLOTS = 4;

  struct OpenFile {
    void* handle = nullptr;  // the system's HANDLE; nullptr while the slot is free
    bool append = false;
    bool locked = false;
  };

  OpenFile files_[SLOTS];
};
