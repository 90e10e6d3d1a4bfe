#pragma once

#include <cstdint>

#include "platform/clock.h"

// The jump offset is a random number below OFFSET_RANGE times OFFSET_STRIDE,
// so only multiples of 39 from 0 to 2,534,961 are ever chosen.
inline constexpr std::uint32_t OFFSET_RANGE = 65000;
inline constexpr std::uint32_t OFFSET_STRIDE = 39;
// The farthest a run ever jumps.
inline constexpr std::uint32_t LAST_OFFSET = (OFFSET_RANGE - 1) * OFFSET_STRIDE;

// Low 16 bits: hour * 256 + minute; high 16 bits: second * 256 + hundredths.
std::uint32_t seed_from_clock(const LocalTime& time_of_day);

// Advances the seed by one step of the linear congruential generator and
// turns it into the byte offset to jump to.
std::uint32_t pick_offset(std::uint32_t& seed);
