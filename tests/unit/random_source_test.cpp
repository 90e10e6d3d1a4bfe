/*
 * Checks how a clock time becomes a seed, and how pick_offset turns that seed into an offset while
 * advancing it in place.
 */
#include "excerpt/random_source.h"

#include <gtest/gtest.h>

#include "fake_clock.h"

TEST(RandomSource, ClockSeedsTheJump) {
  struct Row {
    const char* name;
    LocalTime time;
    std::uint32_t seed;
    std::uint32_t advanced;
    std::uint32_t offset;
  };
  // Seconds and hundredths fill the seed's high half, hours and minutes the low: 12:34:56.78 gives
  // 56 * 256 + 78 = 14414 above 12 * 256 + 34 = 3106.
  const Row rows[] = {
      {"midnight", at_time(0, 0, 0, 0), 0, 1, 0},
      {"12:34:56.78", at_time(12, 34, 56, 78), 944639010, 3369583787, 1'988'805},
      {"one stride in", at_time(0, 44, 45, 79), ((45U * 256 + 79) << 16) | 44U, 0, 39},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::uint32_t seed = seed_from_clock(row.time);
    EXPECT_EQ(seed, row.seed);
    EXPECT_EQ(pick_offset(seed), row.offset);
    // A zero in the row leaves the advanced seed unchecked.
    if (row.advanced != 0) {
      EXPECT_EQ(seed, row.advanced);
    }
  }
}

TEST(RandomSource, OffsetsAreStridesBelowTheRange) {
  for (std::uint32_t start : {0U, 1U, 0x7FFFFFFFU, 0xFFFFFFFEU, 0xFFFFFFFFU, 123456789U}) {
    std::uint32_t seed = start;
    for (int i = 0; i < 1000; ++i) {
      const std::uint32_t offset = pick_offset(seed);
      ASSERT_EQ(offset % OFFSET_STRIDE, 0U);
      // The last stride: 64999 * 39.
      ASSERT_LE(offset, 2'534'961U);
    }
  }
}
