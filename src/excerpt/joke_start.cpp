/*
 * Feeds the reader's blocks to the number search until a digit run ends in ".".
 */
#include "excerpt/joke_start.h"

#include "excerpt/joke_number.h"

Stop find_joke_start(JokeReader& reader, ByteString& number) {
  JokeNumberSearch search;
  for (bool found = false; !found;) {
    std::span<const std::uint8_t> bytes;
    const CheckLocation location =
        search.in_digits ? CheckLocation::JOKE_DIGIT_READ : CheckLocation::JOKE_SEARCH_READ;
    if (Stop stop = check_io(reader.peek(bytes), location)) {
      return stop;
    }
    // Bytes after the "." stay in the reader, for the excerpt's text.
    reader.skip(search_joke_number(bytes, search, found));
  }
  number = search.number;
  return Stop{};
}
