#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "excerpt/jump_offset.h"

// Every time of day a run may start at, in hundredths of a second.
inline constexpr std::uint32_t STARTS_PER_DAY = 24U * 60U * 60U * 100U;

// How many of the day's start times jump to each offset: counts[r] for the
// offset r * OFFSET_STRIDE, r below OFFSET_RANGE, computed as jokes computes
// the jump.
std::vector<std::uint32_t> count_jumps();

// The runs that jump into bytes first to last of a collection, from the
// running sums of count_jumps (sums[r]: the runs that jump below slot r;
// OFFSET_RANGE + 1 of them).
std::uint64_t jumps_between(const std::vector<std::uint64_t>& sums, std::size_t first,
                            std::size_t last);
std::vector<std::uint64_t> running_sums(const std::vector<std::uint32_t>& counts);
