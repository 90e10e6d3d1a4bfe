#include "excerpt/joke_reader.h"

JokeReader::JokeReader(FileSystem& files, FileHandle file, const BreakFlag& break_flag)
    : files_(files), file_(file), break_flag_(break_flag) {}

void JokeReader::seek(std::uint64_t offset) {
  next_ = end_ = 0;
  position_ = offset;
}

FailureCode JokeReader::refill() {
  std::size_t got = 0;
  // Where the file already stands (at its start, or after the last block) a
  // plain read does, so a file that cannot seek can still be read from its
  // start.
  const bool in_place = position_ == file_position_;
  const FailureCode failure = in_place ? files_.read(file_, block_, BLOCK_SIZE, got)
                                       : files_.read_at(file_, position_, block_, BLOCK_SIZE, got);
  if (break_flag_.raised != 0) {
    return FAILURE_BREAK;
  }
  if (failure != FAILURE_NONE) {
    return failure;
  }
  if (got == 0) {
    return FAILURE_DISK_READ;
  }
  position_ += got;
  if (in_place) {
    file_position_ = position_;
  }
  next_ = 0;
  end_ = got;
  return FAILURE_NONE;
}
