#pragma once

#include <cstddef>

#include "excerpt/excerpt_rows.h"
#include "excerpt/jump_offset.h"

// The bytes the program's jumps cover: every offset a run may pick lies
// below it (the farthest is LAST_OFFSET).
inline constexpr std::size_t JUMP_RANGE = std::size_t{OFFSET_RANGE} * OFFSET_STRIDE;

// The smallest collection in which every jump of the program lands far
// enough from the end to find a joke and show its EXCERPT_CR_LIMIT rows:
// what --repeat fills.
inline constexpr std::size_t SAFE_SIZE = 2'540'000;
