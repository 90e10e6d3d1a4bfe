/*
 * Finds the earliest end mark in the tail, so the cut drops everything after it too.
 */
#include "log/end_mark.h"

std::optional<std::uint64_t> end_mark_cut(std::uint64_t file_size, const std::uint8_t* tail,
                                          std::size_t tail_size) {
  for (std::size_t i = 0; i < tail_size; ++i) {
    if (tail[i] == END_MARK) {
      // Size 1000, tail 128 and i 120 give 992.
      return file_size - tail_size + i;
    }
  }
  return std::nullopt;
}
