#include "excerpt/joke_start.h"

namespace {

constexpr bool is_digit(std::uint8_t byte) {
  return byte >= '0' && byte <= '9';
}

}  // namespace

Stop find_joke_start(JokeReader& reader, ByteString& number) {
  for (;;) {
    std::uint8_t byte = 0;
    do {
      if (Stop stop = check_io(reader.next(byte), CheckLocation::joke_search_read)) {
        return stop;
      }
    } while (!is_digit(byte));
    number.clear();
    number.append(byte);
    while (is_digit(byte)) {
      if (Stop stop = check_io(reader.next(byte), CheckLocation::joke_digit_read)) {
        return stop;
      }
      number.append(byte);
    }
    // The byte that ended the digits decides, not the text, which may be full.
    if (byte == '.') {
      return Stop{};
    }
  }
}
