#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

// Where a run may start in an entry of a collection: its own number and
// every run of digits ended by "." in its text, as the program finds them.
struct NumberSpan {
  std::size_t at;      // from the entry's start
  std::size_t digits;  // before the "."
};

std::vector<NumberSpan> numbers_in(std::string_view entry);

// How many bytes an entry that would start at `start` must move on so that
// no jump lands after the first digit of one of its numbers (a run would
// show the number cut); `jumped_to(slot)` says whether any run jumps to the
// offset slot * OFFSET_STRIDE. Each move puts a first digit on the jump;
// 0 where no place within a stride keeps them all whole.
std::size_t shift_to_keep_whole(std::size_t start, const std::vector<NumberSpan>& numbers,
                                const std::function<bool(std::size_t)>& jumped_to);
