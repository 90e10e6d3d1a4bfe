#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "collection/joke_store.h"

// Appends joke `joke` of the store to out as entry `number`: "N. ", its
// rows wrapped at wrap_width (0: not at all), and an empty row after it.
// Each copy is wrapped on its own: its number's width decides where the
// first line breaks.
void append_numbered(const JokeStore& jokes, std::size_t joke, std::size_t number,
                     std::size_t wrap_width, std::string& out);
