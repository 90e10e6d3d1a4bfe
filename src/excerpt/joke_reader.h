#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/break_flag.h"
#include "platform/file_system.h"

// The joke file, read forward out of a block buffer, the bytes of a block
// looked at where they lie, so a run costs a read or two whatever the
// collection's size.
//
// A read of a regular file is never interrupted by a signal, so the break
// key is tested after each one: a collection that never ends (a device, a
// huge file without a number) can still be left with Ctrl-C.
class JokeReader {
 public:
  JokeReader(FileSystem& files, FileHandle file, const BreakFlag& break_flag);

  // Sets the read position; a position past the end only fails the next
  // read. The jump costs no system call of its own: the first block is read
  // at the offset directly.
  void seek(std::uint64_t offset);

  // Whether the next byte has to come from the file rather than the buffer:
  // the caller brings the screen up to date first, so that what is drawn
  // shows even if the file makes the run wait.
  bool must_read() const { return next_ == end_; }

  // The bytes read but not yet taken, a block read first if none are left:
  // FAILURE_DISK_READ when the file has no more, FAILURE_BREAK when
  // the break key was pressed during the read (it stays pending, for the
  // run's end to draw). skip takes count of them.
  FailureCode peek(std::span<const std::uint8_t>& bytes) {
    if (must_read()) {
      if (const FailureCode failure = refill(); failure != FAILURE_NONE) {
        return failure;
      }
    }
    bytes = std::span<const std::uint8_t>(block_).subspan(next_, end_ - next_);
    return FAILURE_NONE;
  }
  void skip(std::size_t count) { next_ += count; }

 private:
  static constexpr std::size_t BLOCK_SIZE = 8192;

  FailureCode refill();

  FileSystem& files_;
  FileHandle file_;
  const BreakFlag& break_flag_;
  std::uint64_t position_ = 0;       // where the next block starts
  std::uint64_t file_position_ = 0;  // where the file's own position stands
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint8_t block_[BLOCK_SIZE];
};
