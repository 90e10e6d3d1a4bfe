#pragma once

#include <cstddef>
#include <string>

#include "collection/joke_store.h"

// A run shows the first joke whose number follows its jump, so a joke's
// chance to come first is the share of jumps that land between the number
// before it and its own: after a short joke, small or none. Writes whole
// copies of the jokes (numbers rising from 1, wrapped at wrap_width) that
// fit the jump range, and pads the short stretches with blanks at the ends
// of the rows before them (never past the wrap width, or 79 columns with no
// wrapping) until every joke's copies together catch as many jumps as the
// room left allows; of the counts of copies, the one that leaves the least
// spread between the likeliest and the least likely joke. Returns the
// number of entries written; 0 when one copy alone passes the range.
std::size_t place_copies(const JokeStore& jokes, std::size_t wrap_width, std::string& out);
