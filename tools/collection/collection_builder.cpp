#include "collection/collection_builder.h"

namespace {

struct EncodedJoke {
  std::string body;  // the joke's lines with CR LF, and the empty line after it
  std::size_t replaced;
};

EncodedJoke encode_joke(const Joke& joke, const Cp866Encoder& encoder) {
  EncodedJoke encoded{{}, 0};
  for (const std::string& line : joke) {
    encoded.replaced += encoder.encode(line, encoded.body);
    encoded.body += "\r\n";
  }
  encoded.body += "\r\n";
  return encoded;
}

}  // namespace

Collection build_collection(const std::vector<Joke>& jokes, const Cp866Encoder& encoder,
                            std::size_t repeat_to_size) {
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
      collection.bytes += std::to_string(++collection.jokes);
      collection.bytes += ". ";
      collection.bytes += joke.body;
    }
  } while (collection.bytes.size() < repeat_to_size);
  return collection;
}
