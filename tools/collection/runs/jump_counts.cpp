/*
 * Tries every clock time once and counts where its jump lands; running_sums makes prefix sums of
 * the counts, so that jumps_between needs one subtraction for a range.
 */
#include "collection/runs/jump_counts.h"

#include <algorithm>

std::vector<std::uint32_t> count_jumps() {
  std::vector<std::uint32_t> counts(OFFSET_RANGE, 0);
  LocalTime time{};
  for (std::uint8_t hour = 0; hour < 24; ++hour) {
    for (std::uint8_t minute = 0; minute < 60; ++minute) {
      for (std::uint8_t second = 0; second < 60; ++second) {
        for (std::uint8_t hundredths = 0; hundredths < 100; ++hundredths) {
          time.hour = hour;
          time.minute = minute;
          time.second = second;
          time.hundredths = hundredths;
          // Seeded anew for each time, so no count depends on the times before.
          std::uint32_t seed = seed_from_clock(time);
          ++counts[pick_offset(seed) / OFFSET_STRIDE];
        }
      }
    }
  }
  return counts;
}

std::vector<std::uint64_t> running_sums(const std::vector<std::uint32_t>& counts) {
  std::vector<std::uint64_t> sums(counts.size() + 1, 0);
  for (std::size_t r = 0; r < counts.size(); ++r) {
    sums[r + 1] = sums[r] + counts[r];
  }
  return sums;
}

std::uint64_t jumps_between(const std::vector<std::uint64_t>& sums, std::size_t first,
                            std::size_t last) {
  if (last < first) {
    return 0;
  }
  const std::size_t slots = sums.size() - 1;
  // First is rounded up to a slot and last down, with to one past it: were the stride 10, bytes 11
  // to 30 would give slots 2 and 3. Slots past the table add nothing.
  const std::size_t from = std::min((first + OFFSET_STRIDE - 1) / OFFSET_STRIDE, slots);
  const std::size_t to = std::min(last / OFFSET_STRIDE + 1, slots);
  return from < to ? sums[to] - sums[from] : 0;
}
