/*
 * Keeps files as byte vectors in memory and plays out the faults set for each. An open handle
 * leads to a name, a mode and a position, and the name leads to the file, so two handles on one
 * file share its bytes but not their positions. A handle that is not open makes the lookup throw
 * std::out_of_range instead of returning a failure code.
 */
#include "memory_file_system.h"

#include <algorithm>

void MemoryFileSystem::add(const std::string& name, const std::string& bytes, FileFaults faults) {
  // Adding a name again replaces its bytes and faults and restarts its write count.
  files_[name] = File{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), faults};
}

std::string MemoryFileSystem::contents(const std::string& name) const {
  const auto& bytes = files_.at(name).bytes;
  return {bytes.begin(), bytes.end()};
}

// A failed open records no event, so it does not count here.
bool MemoryFileSystem::was_opened(const std::string& name) const {
  return std::find(events_.begin(), events_.end(), "open " + name) != events_.end();
}

FailureCode MemoryFileSystem::open_existing(const char* name, OpenMode mode, FileHandle& handle) {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    return FAILURE_FILE_NOT_FOUND;
  }
  if (found->second.faults.open != FAILURE_NONE) {
    return found->second.faults.open;
  }
  // Numbers only go up, so a closed handle is not given out again.
  handle = next_handle_++;
  open_[handle] = OpenFile{name, mode, 0};
  events_.push_back(std::string("open ") + name);
  return FAILURE_NONE;
}

FailureCode MemoryFileSystem::lock_exclusive(FileHandle handle) {
  return file_of(handle).faults.lock;
}

FailureCode MemoryFileSystem::size(FileHandle handle, std::uint64_t& bytes) {
  File& file = file_of(handle);
  bytes = file.bytes.size();
  return file.faults.size;
}

FailureCode MemoryFileSystem::read_from(File& file, std::uint64_t offset, std::uint8_t* buffer,
                                        std::size_t length, std::size_t& got) {
  got = 0;
  std::uint64_t available = offset < file.bytes.size() ? file.bytes.size() - offset : 0;
  if (file.faults.read != FAILURE_NONE) {
    if (offset >= file.faults.read_fails_at) {
      return file.faults.read;
    }
    // Stops short of the failing position: with 10 bytes and read_fails_at 3, a read of 8 from 0
    // gets 3 bytes and succeeds, and the next, from 3, fails.
    available = std::min<std::uint64_t>(available, file.faults.read_fails_at - offset);
  }
  got = static_cast<std::size_t>(std::min<std::uint64_t>(length, available));
  std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(offset), got, buffer);
  return FAILURE_NONE;
}

FailureCode MemoryFileSystem::read_at(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length, std::size_t& got) {
  File& file = file_of(handle);
  got = 0;
  if (file.faults.read_at != FAILURE_NONE) {
    return file.faults.read_at;
  }
  // The handle's position stays put, and the read faults apply here too.
  return read_from(file, offset, buffer, length, got);
}

FailureCode MemoryFileSystem::read(FileHandle handle, std::uint8_t* buffer, std::size_t length,
                                   std::size_t& got) {
  std::uint64_t& position = open_.at(handle).position;
  const FailureCode failure = read_from(file_of(handle), position, buffer, length, got);
  // A failed read got 0, so the position does not move.
  position += got;
  return failure;
}

FailureCode MemoryFileSystem::write(FileHandle handle, const std::uint8_t* bytes,
                                    std::size_t length, std::size_t& written) {
  File& file = file_of(handle);
  OpenFile& open = open_.at(handle);
  written = 0;
  // Counted before the fault check, so failed writes count too and the first write is number 1.
  ++file.writes;
  if (file.faults.write != FAILURE_NONE &&
      (file.faults.failing_write == 0 || file.faults.failing_write == file.writes)) {
    return file.faults.write;
  }
  if (open.mode == OpenMode::APPEND) {
    // Found anew at each write, as the file may have grown or been cut since.
    open.position = file.bytes.size();
  }
  std::size_t take = length;
  for (const std::optional<std::size_t>& limit :
       {file.faults.disk_limit, file.faults.file_size_limit}) {
    if (limit) {
      // With a limit of 10, a write of 5 at position 8 takes 2 and reports a full disk; at or past
      // the limit it takes 0, as the unsigned difference would wrap.
      take = std::min<std::size_t>(take, *limit > open.position ? *limit - open.position : 0);
    }
  }
  // Only ever grows the file, so an overwrite in the middle keeps the bytes after it.
  if (file.bytes.size() < open.position + take) {
    file.bytes.resize(open.position + take);
  }
  std::copy_n(bytes, take, file.bytes.begin() + static_cast<std::ptrdiff_t>(open.position));
  open.position += take;
  written = take;
  return take < length ? FAILURE_DISK_WRITE : FAILURE_NONE;
}

FailureCode MemoryFileSystem::cut(FileHandle handle, std::uint64_t from_size,
                                  std::uint64_t length) {
  File& file = file_of(handle);
  if (file.faults.cut != FAILURE_NONE) {
    return file.faults.cut;
  }
  // Refuses if the size is no longer the one the caller saw, or if the cut would lengthen the
  // file.
  if (file.bytes.size() != from_size || length > from_size) {
    return FAILURE_FILE_CHANGED;
  }
  file.bytes.resize(length);
  return FAILURE_NONE;
}

FailureCode MemoryFileSystem::room_for(FileHandle handle, std::uint64_t size) {
  const std::optional<std::size_t>& limit = file_of(handle).faults.file_size_limit;
  return limit && size > *limit ? FAILURE_DISK_WRITE : FAILURE_NONE;
}

FailureCode MemoryFileSystem::close(FileHandle handle) {
  // Copied first, because erasing the entry destroys the name; the handle is gone even when the
  // close reports a failure.
  const std::string name = open_.at(handle).name;
  open_.erase(handle);
  events_.push_back("close " + name);
  return files_.at(name).faults.close;
}
