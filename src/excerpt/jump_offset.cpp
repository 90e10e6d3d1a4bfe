/*
 * Turns the time of day into a seed, and the seed into a file offset.
 */
#include "excerpt/jump_offset.h"

std::uint32_t seed_from_clock(const LocalTime& time_of_day) {
  const std::uint32_t low = time_of_day.hour * 256U + time_of_day.minute;
  const std::uint32_t high = time_of_day.second * 256U + time_of_day.hundredths;
  return (high << 16U) | (low & 0xFFFFU);
}

std::uint32_t pick_offset(std::uint32_t& seed) {
  seed = seed * 134775813U + 1U;  // modulo 2^32 by unsigned arithmetic
  // The product's high half scales the seed below OFFSET_RANGE: 0x80000000 gives 32500.
  const auto r = static_cast<std::uint32_t>((std::uint64_t{seed} * OFFSET_RANGE) >> 32U);
  return r * OFFSET_STRIDE;
}
