#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

// What can go wrong with one file, operation by operation; a row names its
// faults with designated initialisers, as in
// FileFaults{.read = FAILURE_GENERAL, .read_fails_at = 3}.
struct FileFaults {
  FailureCode open = FAILURE_NONE;
  FailureCode lock = FAILURE_NONE;
  FailureCode size = FAILURE_NONE;
  FailureCode read_at = FAILURE_NONE;
  FailureCode read = FAILURE_NONE;
  FailureCode write = FAILURE_NONE;
  FailureCode cut = FAILURE_NONE;
  FailureCode close = FAILURE_NONE;
  // The disk holds the file up to this size and reports itself full beyond.
  std::optional<std::size_t> disk_limit;
  // The process may make files no larger than this: a write from there on
  // takes nothing, one that would pass it takes what fits; both fail with
  // FAILURE_DISK_WRITE, as the host's EFBIG does.
  std::optional<std::size_t> file_size_limit;
  // Only this write (counted from 1) fails with `write`, taking nothing;
  // the others succeed. 0: every write fails with it.
  int failing_write = 0;
  // Reads fail with `read` only from this position on.
  std::uint64_t read_fails_at = 0;
};

// Files as name -> bytes, with injectable faults and a record of every
// open and close, so a test can say what the run touched and in which order.
class MemoryFileSystem final : public FileSystem {
 public:
  struct File {
    std::vector<std::uint8_t> bytes;
    FileFaults faults;
    int writes = 0;
  };

  void add(const std::string& name, const std::string& bytes, FileFaults faults = {});
  std::string contents(const std::string& name) const;

  // "open log", "close log", "open anech.txt", ... in order.
  const std::vector<std::string>& events() const { return events_; }
  bool was_opened(const std::string& name) const;
  bool all_closed() const { return open_.empty(); }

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
  struct OpenFile {
    std::string name;
    OpenMode mode;
    std::uint64_t position;
  };
  File& file_of(FileHandle handle) { return files_.at(open_.at(handle).name); }
  static FailureCode read_from(File& file, std::uint64_t offset, std::uint8_t* buffer,
                               std::size_t length, std::size_t& got);

  std::map<std::string, File> files_;
  std::map<FileHandle, OpenFile> open_;
  std::vector<std::string> events_;
  FileHandle next_handle_ = 3;
};
