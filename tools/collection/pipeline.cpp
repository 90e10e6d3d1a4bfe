#include "collection/pipeline.h"

#include <algorithm>

#include "collection/clean.h"
#include "collection/numbered_joke.h"
#include "collection/place.h"
#include "collection/runs/collection_runs.h"
#include "collection/runs/whole_numbers.h"
#include "collection/select.h"
#include "collection/split.h"
#include "collection/wrap.h"

namespace {

// About what one copy of the jokes takes: every LF becomes CR LF, each joke
// gets its number and an empty row; a little more for rows wrapped. Made
// room for at once, the collection never needs twice its size on the way.
std::size_t copy_size(const JokeStore& jokes) {
  const std::size_t entry = std::to_string(jokes.size()).size() + 4;
  const std::size_t bytes = jokes.bytes() + jokes.line_count() + jokes.size() * entry;
  return bytes + bytes / 16;
}

// Whether the farthest jump finds a joke number with all its rows after it:
// then so does every jump, each finding one no later.
bool shows_last_jump(std::string_view bytes) {
  const std::optional<RunStart> start = run_start(bytes, LAST_OFFSET);
  return start && shows_excerpt(bytes, start->dot);
}

// The blanks that keep every number of an entry starting at `start` whole
// for the runs that jump into it.
std::size_t keep_whole(std::size_t start, std::string_view entry) {
  return shift_to_keep_whole(start, numbers_in(entry),
                             [](std::size_t slot) { return slot < OFFSET_RANGE; });
}

// Blanks at the end of the last joke's last row where they fit, else on the
// empty row after it: after its numbers, they move only the next entry on.
void pad_last_row(std::string& bytes, std::size_t blanks, std::size_t pad_width) {
  if (blanks == 0) {
    return;
  }
  const std::size_t empty_row = bytes.size() - 2;
  const std::size_t last_row_end = empty_row - 2;
  const std::size_t last_row = bytes.rfind('\n', last_row_end);
  const std::size_t width = last_row_end - (last_row == std::string::npos ? 0 : last_row + 1);
  bytes.insert(width + blanks <= pad_width ? last_row_end : empty_row, blanks, ' ');
}

}  // namespace

Collection build_collection(const JokeStore& jokes, CollectionLayout layout) {
  Collection collection;
  collection.distinct = jokes.size();
  collection.repeats = jokes.repeats();
  if (jokes.size() == 0) {
    return collection;
  }
  collection.bytes.reserve(std::max(copy_size(jokes), layout.repeat_to_size));
  const bool placed = layout.repeat_to_size >= JUMP_RANGE;
  if (placed) {
    collection.jokes = place_copies(jokes, layout.wrap_width, collection.bytes);
  }
  // Each joke once, then more until the size is reached, and over the jump
  // range until the last jump finds a joke to show.
  const bool whole_range = !layout.at_most && layout.repeat_to_size >= SAFE_SIZE;
  std::string entry;
  for (std::size_t joke = collection.jokes % jokes.size();
       collection.jokes < jokes.size() || collection.bytes.size() < layout.repeat_to_size ||
       (whole_range && !shows_last_jump(collection.bytes));
       joke = (joke + 1) % jokes.size()) {
    entry.clear();
    append_numbered(jokes, joke, collection.jokes + 1, layout.wrap_width, entry);
    const std::size_t shift = placed ? keep_whole(collection.bytes.size(), entry) : 0;
    if (layout.at_most && collection.jokes >= jokes.size() &&
        collection.bytes.size() + shift + entry.size() > layout.repeat_to_size) {
      break;
    }
    pad_last_row(collection.bytes, shift,
                 layout.wrap_width == 0 ? DEFAULT_WRAP_WIDTH : layout.wrap_width);
    collection.bytes += entry;
    ++collection.jokes;
  }
  return collection;
}

Collection make_collection(const std::vector<Input>& inputs, const Cp866Encoder& encoder,
                           CollectionLayout layout) {
  JokeStore jokes;
  std::string encoded;
  // Only the jokes kept count: a repeat's '?' is not written, nor one of a
  // joke a selection leaves out.
  std::vector<CharacterCounts> characters;  // of each joke kept
  const auto keep = [&](Joke joke) {
    encoded.clear();
    const CharacterCounts lacked = encoder.encode_joke(joke, encoded);
    if (jokes.add(encoded)) {
      characters.push_back(lacked);
    }
  };
  std::size_t controls = 0;
  for (const Input& input : inputs) {
    const CleanText clean = clean_text(input.text);
    split_jokes(clean.text, input.kind == InputKind::COLLECTION, keep);
    controls += clean.controls;
  }
  Collection collection;
  CharacterCounts written;
  if (layout.select) {
    const Selection selection = select_jokes(jokes, *layout.select, layout.wrap_width);
    layout.repeat_to_size = SAFE_SIZE;
    layout.at_most = false;
    collection = build_collection(selection.kept, layout);
    collection.left_out = jokes.size() - selection.kept.size();
    collection.repeats = jokes.repeats();
    collection.turn = selection.turn;
    for (const std::size_t joke : selection.from) {
      written += characters[joke];
    }
  } else {
    collection = build_collection(jokes, layout);
    for (const CharacterCounts& counts : characters) {
      written += counts;
    }
  }
  collection.replaced = written.replaced;
  collection.look_alikes = written.look_alikes;
  collection.dropped = written.dropped;
  collection.controls = controls;
  return collection;
}
