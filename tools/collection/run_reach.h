#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "excerpt/joke_number.h"

// How far into a collection runs of jokes ever read: to the last row shown
// after the number that the farthest jump finds. Every other jump finds a
// number no later. Fed the collection's bytes in order, a chunk at a time,
// so that a file need not be read further than that.
class RunReach {
 public:
  // Takes the next chunk and returns how many of its bytes runs reach: all
  // of them, or fewer when the reach ends inside it (then done()).
  std::size_t take(std::string_view chunk);
  bool done() const;

 private:
  std::size_t seen_ = 0;
  JokeNumberSearch search_;
  bool found_ = false;
  std::int16_t lines_ = 0;
};
