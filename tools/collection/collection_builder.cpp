#include "collection/collection_builder.h"

#include <iterator>

#include "collection/line_wrapper.h"
#include "collection/text_cleaner.h"

namespace {

struct EncodedJoke {
  std::vector<std::string> lines;  // code page 866, without line ends
  std::size_t replaced = 0;
};

EncodedJoke encode_joke(const Joke& joke, const Cp866Encoder& encoder) {
  EncodedJoke encoded;
  for (const std::string& line : joke) {
    encoded.replaced += encoder.encode(line, encoded.lines.emplace_back());
  }
  return encoded;
}

// Each copy is wrapped on its own: its number's width decides where the
// first line breaks.
void append_numbered(const EncodedJoke& joke, std::size_t number, std::size_t wrap_width,
                     std::string& out) {
  const std::size_t start = out.size();
  out += std::to_string(number);
  out += ". ";
  std::size_t used = out.size() - start;
  for (const std::string& line : joke.lines) {
    wrap_line(line, wrap_width, used, out);
    used = 0;
  }
  out += "\r\n";
}

}  // namespace

Collection build_collection(const std::vector<Joke>& jokes, const Cp866Encoder& encoder,
                            std::size_t repeat_to_size, std::size_t wrap_width) {
  Collection collection;
  if (jokes.empty()) {
    return collection;
  }
  std::vector<EncodedJoke> encoded;
  encoded.reserve(jokes.size());
  for (const Joke& joke : jokes) {
    encoded.push_back(encode_joke(joke, encoder));
    collection.replaced += encoded.back().replaced;
  }
  collection.distinct = jokes.size();
  do {
    for (const EncodedJoke& joke : encoded) {
      append_numbered(joke, ++collection.jokes, wrap_width, collection.bytes);
    }
  } while (collection.bytes.size() < repeat_to_size);
  return collection;
}

Collection make_collection(const std::vector<std::string>& inputs, const Cp866Encoder& encoder,
                           CollectionLayout layout) {
  std::vector<Joke> jokes;
  std::size_t invalid = 0;
  std::size_t controls = 0;
  for (const std::string& input : inputs) {
    const CleanText clean = clean_text(input);
    std::vector<Joke> own = split_jokes(clean.text, is_collection(input));
    jokes.insert(jokes.end(), std::make_move_iterator(own.begin()),
                 std::make_move_iterator(own.end()));
    invalid += clean.invalid;
    controls += clean.controls;
  }
  Collection collection =
      build_collection(jokes, encoder, layout.repeat_to_size, layout.wrap_width);
  collection.invalid = invalid;
  collection.controls = controls;
  return collection;
}
