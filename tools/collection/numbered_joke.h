#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "collection/drop_repeats.h"

// Appends joke `joke` of the store to out as entry `number`: "N. ", its
// rows wrapped at wrap_width (0: not at all), and an empty row after it.
// Each copy is wrapped on its own: its number's width decides where the
// first line breaks.
void append_numbered(const JokeStore& jokes, std::size_t joke, std::size_t number,
                     std::size_t wrap_width, std::string& out);

// How many bytes of a line of a collection its joke number takes, where a
// number after an empty line starts a joke: "7. " before the joke's text,
// "7." alone or before text (old hand-typed collections wrote "13.Text");
// 0 when the line starts no joke. Digits after the "." make a decimal
// ("1.5 kg"), not a number. Any number counts, not only the next one: old
// collections were cut, joined and edited by hand, and their numbers skip
// or start again.
std::size_t number_length(std::string_view line);
