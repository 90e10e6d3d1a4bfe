#include "excerpt/jump_offset.h"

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
  const Row rows[] = {
      {"midnight", at_time(0, 0, 0, 0), 0, 1, 0},
      {"12:34:56.78", at_time(12, 34, 56, 78), 944639010, 3369583787, 1'988'805},
      {"one stride in", at_time(0, 44, 45, 79), 760152108, 110813, 39},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::uint32_t seed = seed_from_clock(row.time);
    EXPECT_EQ(seed, row.seed);
    EXPECT_EQ(pick_offset(seed), row.offset);
    EXPECT_EQ(seed, row.advanced);
  }
}

// 65000 jumps, 39 bytes apart. Advanced seeds up to 66076 take the first jump,
// 66077 the second, and the largest seed the last one, 64999 strides in: a
// range or a stride one off moves one of these rows.
TEST(RandomSource, SixtyFiveThousandJumpsThirtyNineBytesApart) {
  struct Row {
    const char* name;
    std::uint32_t seed;
    std::uint32_t advanced;
    std::uint32_t offset;
  };
  const Row rows[] = {
      {"the first jump", 649090867, 0, 0},
      {"the last seed of the first jump", 864380831, 66076, 0},
      {"the first seed of the second jump", 215289964, 66077, 39},
      {"the last jump", 1298181734, 0xFFFFFFFF, 2'534'961},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::uint32_t seed = row.seed;
    EXPECT_EQ(pick_offset(seed), row.offset);
    EXPECT_EQ(seed, row.advanced);
  }
}

TEST(RandomSource, EveryJumpIsAMultipleOf39InTheFirst2535000Bytes) {
  for (std::uint32_t start : {0U, 1U, 0x7FFFFFFFU, 0xFFFFFFFEU, 0xFFFFFFFFU, 123456789U}) {
    std::uint32_t seed = start;
    for (int i = 0; i < 1000; ++i) {
      const std::uint32_t offset = pick_offset(seed);
      ASSERT_EQ(offset % 39, 0U);
      ASSERT_LT(offset, 2'535'000U);
    }
  }
}
