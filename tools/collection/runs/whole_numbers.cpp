/*
 * Lists an entry's numbers, then moves the entry on until no jump that runs make cuts one.
 */
#include "collection/runs/whole_numbers.h"

#include <optional>

#include "collection/runs/collection_runs.h"
#include "excerpt/jump_offset.h"

std::vector<NumberSpan> numbers_in(std::string_view entry) {
  std::vector<NumberSpan> numbers;
  for (std::optional<RunStart> start = run_start(entry, 0); start;
       start = run_start(entry, start->dot + 1)) {
    numbers.push_back({start->number, start->dot - start->number});
  }
  return numbers;
}

std::size_t shift_to_keep_whole(std::size_t start, const std::vector<NumberSpan>& numbers,
                                const std::function<bool(std::size_t)>& jumped_to) {
  std::size_t shift = 0;
  // A move shifts every number, so one already checked may now be cut: passes repeat until one
  // moves nothing.
  for (bool moved = true; moved;) {
    // Past a whole stride every place has been tried: numbers that close
    // together cannot all be kept whole.
    if (shift >= OFFSET_STRIDE) {
      return 0;
    }
    moved = false;
    for (const NumberSpan& number : numbers) {
      const std::size_t first = start + shift + number.at;
      // The first jump strictly past the first digit, since one on that digit cuts nothing. Were
      // the stride 10, four digits from 18 would meet jump 20 and move by 2.
      const std::size_t jump = (first / OFFSET_STRIDE + 1) * OFFSET_STRIDE;
      if (jump < first + number.digits && jumped_to(jump / OFFSET_STRIDE)) {
        shift += jump - first;
        moved = true;
      }
    }
  }
  return shift;
}
