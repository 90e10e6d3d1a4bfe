#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collection/joke_store.h"

// The jokes that --select keeps: a part of them small enough for every one
// to come first, and how many successive numbers give every joke its turn.
struct Selection {
  JokeStore kept;                 // in their order in the input
  std::vector<std::size_t> from;  // each kept joke's place among all the jokes
  std::size_t turn = 1;           // any this many successive numbers keep every joke
};

// One fixed shuffled order of all the jokes (the same for the same jokes on
// every host), cut into parts of the same count of jokes, as many as every
// part of it fits the jump range with room for the blanks that give each
// joke its share of jumps: the number picks the part that starts at number
// times that count, round the order. Successive numbers take successive
// parts, so every joke is kept in any `turn` successive ones; a day's
// number (days since 1970, say) shows them all in turn. All the jokes
// when they fit.
Selection select_jokes(const JokeStore& jokes, std::uint64_t number, std::size_t wrap_width);
