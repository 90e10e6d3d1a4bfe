#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console_writer.h"
#include "platform/file_system.h"

// The joke file, read forward one byte at a time out of a block buffer, so a
// run costs a read or two whatever the collection's size. Before each block
// is fetched the screen is brought up to date, so what is drawn shows even if
// the file makes the run wait.
class JokeReader {
 public:
  JokeReader(FileSystem& files, FileHandle file, ConsoleWriter& screen);

  // Sets the read position; a position past the end only fails the next
  // read. The jump costs no system call of its own: the first block is read
  // at the offset directly.
  void seek(std::uint64_t offset);

  // The next byte; FAILURE_DISK_READ when the file has no more.
  FailureCode next(std::uint8_t& byte) {
    if (next_ == end_) {
      if (const FailureCode failure = refill(); failure != FAILURE_NONE) {
        return failure;
      }
    }
    byte = block_[next_++];
    return FAILURE_NONE;
  }

 private:
  static constexpr std::size_t BLOCK_SIZE = 8192;

  FailureCode refill();

  FileSystem& files_;
  FileHandle file_;
  ConsoleWriter& screen_;
  std::uint64_t position_ = 0;       // where the next block starts
  std::uint64_t file_position_ = 0;  // where the file's own position stands
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint8_t block_[BLOCK_SIZE];
};
