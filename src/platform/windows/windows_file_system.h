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

  FailureCode open_existing(const char* name, OpenMode mode, FileHandle& handle) override;
  FailureCode lock_exclusive(FileHandle handle) override;
  FailureCode size(FileHandle handle, std::uint64_t& bytes) override;
  FailureCode read_at(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                      std::size_t length, std::size_t& got) override;
  FailureCode read(FileHandle handle, std::uint8_t* buffer, std::size_t length,
                   std::size_t& got) override;
  FailureCode write(FileHandle handle, const std::uint8_t* bytes, std::size_t length,
                    std::size_t& written) override;
  FailureCode cut(FileHandle handle, std::uint64_t from_size, std::uint64_t length) override;
  FailureCode room_for(FileHandle handle, std::uint64_t size) override;
  FailureCode close(FileHandle handle) override;

 private:
  static constexpr int SLOTS = 4;

  struct OpenFile {
    void* handle = nullptr;  // the system's HANDLE; nullptr while the slot is free
    bool append = false;
    bool locked = false;
  };

  OpenFile files_[SLOTS];
};
