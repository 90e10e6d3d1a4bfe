#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The mark a text may start with to say how it is encoded. It decides over
// --from: a file that says what it is is read as that.
enum class ByteOrderMark : std::uint8_t { NONE, UTF8, UTF16_LE, UTF16_BE, UTF32_LE, UTF32_BE };

inline ByteOrderMark byte_order_mark(std::string_view bytes) {
  using std::literals::string_view_literals::operator""sv;
  // Before UTF-16's, which little-endian UTF-32's starts with.
  if (bytes.starts_with("\xFF\xFE\0\0"sv)) {
    return ByteOrderMark::UTF32_LE;
  }
  if (bytes.starts_with("\0\0\xFE\xFF"sv)) {
    return ByteOrderMark::UTF32_BE;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    return ByteOrderMark::UTF8;
  }
  if (bytes.starts_with("\xFF\xFE")) {
    return ByteOrderMark::UTF16_LE;
  }
  if (bytes.starts_with("\xFE\xFF")) {
    return ByteOrderMark::UTF16_BE;
  }
  return ByteOrderMark::NONE;
}

inline std::size_t mark_length(ByteOrderMark mark) {
  switch (mark) {
    case ByteOrderMark::NONE:
      return 0;
    case ByteOrderMark::UTF8:
      return 3;
    case ByteOrderMark::UTF16_LE:
    case ByteOrderMark::UTF16_BE:
      return 2;
    case ByteOrderMark::UTF32_LE:
    case ByteOrderMark::UTF32_BE:
      return 4;
  }
  return 0;
}
