#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/encode.h"
#include "collection/input.h"
#include "collection/joke_store.h"
#include "collection/runs/jumps.h"

struct Collection {
  std::string bytes;            // code page 866, CR LF line ends
  std::size_t jokes = 0;        // numbered entries written
  std::size_t distinct = 0;     // different jokes among them
  std::size_t repeats = 0;      // jokes the input held more than once, written once
  std::size_t replaced = 0;     // characters the code page lacks, with no look-alike: '?'
  std::size_t look_alikes = 0;  // characters the code page lacks, given a look-alike
  std::size_t dropped = 0;      // accents left out: no letter of the code page takes them
  std::size_t controls = 0;     // control characters of the input, left out
  std::size_t left_out = 0;     // different jokes a selection did not keep
  std::size_t turn = 0;         // with a selection: see Selection::turn
};

struct CollectionLayout {
  std::size_t wrap_width = 0;      // 0: lines as they are
  std::size_t repeat_to_size = 0;  // 0: each joke once
  bool at_most = false;            // the size is a limit: no entry passes it
  // Keep only the part of the jokes that select_jokes picks for this
  // number, placed as --repeat places them.
  std::optional<std::uint64_t> select;
};

// Numbers the jokes "1. ", "2. ", ... and ends every row with CR LF, an
// empty row after each joke, rows wrapped at wrap_width columns (the number
// included; see wrap_joke). With repeat_to_size, the jokes are repeated,
// numbers rising and in their order, until the collection holds at least
// that many bytes; from SAFE_SIZE (--repeat) on, also until the jump to
// LAST_OFFSET finds a joke number with EXCERPT_CR_LIMIT rows after it (a long
// joke may start before that jump and end past the size). With at_most,
// the jokes (once each, whatever their size) are repeated while the next
// entry fits in repeat_to_size bytes. When the size covers the whole jump
// range, the copies are placed so that every joke can come first, as evenly
// as the jokes' lengths allow, and no jump lands inside a number: see
// place_copies.
Collection build_collection(const JokeStore& jokes, CollectionLayout layout);

// The whole way from the decoded inputs (each a fortune file, paragraphs
// of UTF-8 text or a collection, its kind learnt by decode_input) to a
// collection: each input cleaned and split on its own (clean_text,
// split_jokes), its jokes after those of the one before, each joke encoded
// (encode_joke) and kept unless it is a repeat (JokeStore), then numbered,
// wrapped and placed (build_collection).
Collection make_collection(const std::vector<Input>& inputs, const Cp866Encoder& encoder,
                           CollectionLayout layout);
