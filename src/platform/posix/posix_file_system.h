/*
 * Failed system calls come back as failure codes made from errno, and a successful lock holds back
 * ending and stopping signals until its handle is closed.
 */
#pragma once

#include "platform/file_system.h"

// Files in the current directory, through the POSIX calls.
class PosixFileSystem final : public FileSystem {
 public:
  FailureCode open_existing(const char* name, OpenMode mode, FileHandle& handle) override;
  FailureCode lock_exclusive(FileHandle handle) override;
  FailureCode size(FileHandle handle, std::uint64_t& bytes) override;
  FailureCode read_at(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                      std::size_t length, std::size_t& got) override;
  FailureCode read(FileHandle handle, std::uint8_t* buffer, std::size_t length,
                   std::size_t& got) override;
  FailureCode write(FileHandle handle, const std::uint8_t* bytes, std::size_t length,
                    std::size_t& written) override;
  // Cuts only a file still from_size bytes long: with 100 expected and 110 found, it returns
  // FAILURE_FILE_CHANGED.
  FailureCode cut(FileHandle handle, std::uint64_t from_size, std::uint64_t length) override;
  FailureCode room_for(FileHandle handle, std::uint64_t size) override;
  FailureCode close(FileHandle handle) override;

 private:
  // The handle whose close lets held signals in; -1 matches no open file.
  FileHandle locked_ = -1;
};
