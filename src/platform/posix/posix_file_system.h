#pragma once

#include "platform/file_system.h"

// Files in the current directory, through the POSIX calls.
class PosixFileSystem final : public FileSystem {
 public:
  JOKES_FILE_SYSTEM_OVERRIDES

 private:
  FileHandle locked_ = -1;
};
