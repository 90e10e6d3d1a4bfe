#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/cp866_encoder.h"
#include "collection/joke_splitter.h"

// The smallest collection in which every jump of the program lands far enough
// from the end to find a joke and show 20 lines of it.
inline constexpr std::size_t JUMP_RANGE = 2'535'000;
inline constexpr std::size_t SAFE_SIZE = 2'540'000;

struct Collection {
  std::string bytes;         // code page 866, CR LF line ends
  std::size_t jokes = 0;     // numbered entries written
  std::size_t distinct = 0;  // different jokes among them
  std::size_t replaced = 0;  // characters replaced by '?', counted once per joke
};

// Numbers the jokes "1. ", "2. ", ... and ends every line with CR LF, an
// empty line after each joke. With repeat_to_size, the jokes are repeated,
// numbers rising, until the collection holds at least that many bytes.
Collection build_collection(const std::vector<Joke>& jokes, const Cp866Encoder& encoder,
                            std::size_t repeat_to_size);
