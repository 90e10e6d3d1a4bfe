#include "excerpt/joke_reader.h"

JokeReader::JokeReader(FileSystem& files, FileHandle file, ConsoleWriter& screen)
    : files_(files), file_(file), screen_(screen) {}

FailureCode JokeReader::seek(std::uint64_t offset) {
  next_ = end_ = 0;
  if (offset == file_position_) {
    return FAILURE_NONE;  // a freshly opened file already stands at its start
  }
  const FailureCode failure = files_.seek(file_, offset);
  if (failure == FAILURE_NONE) {
    file_position_ = offset;
  }
  return failure;
}

FailureCode JokeReader::refill() {
  screen_.sync();
  std::size_t got = 0;
  const FailureCode failure = files_.read(file_, block_, BLOCK_SIZE, got);
  if (failure != FAILURE_NONE) {
    return failure;
  }
  if (got == 0) {
    return FAILURE_DISK_READ;
  }
  file_position_ += got;
  next_ = 0;
  end_ = got;
  return FAILURE_NONE;
}
