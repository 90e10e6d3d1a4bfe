#include "collection/collection_builder.h"

#include <algorithm>

#include "collection/copy_placement.h"
#include "collection/joke_splitter.h"
#include "collection/numbered_joke.h"
#include "collection/text_cleaner.h"

namespace {

// About what one copy of the jokes takes: every LF becomes CR LF, each joke
// gets its number and an empty row; a little more for rows wrapped. Made
// room for at once, the collection never needs twice its size on the way.
std::size_t copy_size(const JokeStore& jokes) {
  const std::size_t entry = std::to_string(jokes.size()).size() + 4;
  const std::size_t bytes = jokes.bytes() + jokes.line_count() + jokes.size() * entry;
  return bytes + bytes / 16;
}

// Whether the first joke number past the last jump, at past_jumps (npos:
// none yet), has enough rows after it.
bool shows_last_jump(std::string_view bytes, std::size_t past_jumps) {
  return past_jumps < bytes.size() && static_cast<std::size_t>(std::count(
                                          bytes.begin() + static_cast<std::ptrdiff_t>(past_jumps),
                                          bytes.end(), '\r')) >= EXCERPT_ROWS;
}

}  // namespace

Collection build_collection(const JokeStore& jokes, CollectionLayout layout) {
  Collection collection;
  collection.distinct = jokes.size();
  collection.repeats = jokes.repeats();
  collection.replaced = jokes.replaced();
  if (jokes.size() == 0) {
    return collection;
  }
  collection.bytes.reserve(std::max(copy_size(jokes), layout.repeat_to_size));
  if (layout.repeat_to_size >= JUMP_RANGE) {
    collection.jokes = place_copies(jokes, layout.wrap_width, collection.bytes);
  }
  // Each joke once, then more until the size is reached, and over the jump
  // range until the last jump finds a joke to show.
  const bool whole_range = layout.repeat_to_size >= SAFE_SIZE;
  std::size_t past_jumps = std::string::npos;  // where the first number past them starts
  for (std::size_t joke = collection.jokes % jokes.size();
       collection.jokes < jokes.size() || collection.bytes.size() < layout.repeat_to_size ||
       (whole_range && !shows_last_jump(collection.bytes, past_jumps));
       joke = (joke + 1) % jokes.size()) {
    if (past_jumps == std::string::npos && collection.bytes.size() > LAST_JUMP) {
      past_jumps = collection.bytes.size();
    }
    append_numbered(jokes, joke, ++collection.jokes, layout.wrap_width, collection.bytes);
  }
  return collection;
}

Collection make_collection(const std::vector<std::string>& inputs, const Cp866Encoder& encoder,
                           CollectionLayout layout) {
  JokeStore jokes(encoder);
  std::size_t invalid = 0;
  std::size_t controls = 0;
  for (const std::string& input : inputs) {
    const CleanText clean = clean_text(input);
    split_jokes(clean.text, is_collection(input), [&jokes](Joke joke) { jokes.add(joke); });
    invalid += clean.invalid;
    controls += clean.controls;
  }
  Collection collection = build_collection(jokes, layout);
  collection.invalid = invalid;
  collection.controls = controls;
  return collection;
}
