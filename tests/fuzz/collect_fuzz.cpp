// Arbitrary input through the collection tool's whole way (decoding,
// splitting, wrapping, encoding, numbering). The first byte picks the wrap
// width (0 or 20 to 99), the second how large the collection is repeated to.
// Afterwards the collection holds only code page 866 characters, TAB and CR
// LF pairs; no row is wider than the width; and its jokes are numbered 1, 2,
// 3, ... in order, each after an empty row.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collection/format/collection_format.h"
#include "collection/pipeline.h"

namespace {

constexpr unsigned char TAB = '\t';
constexpr unsigned char CR = '\r';
constexpr unsigned char LF = '\n';

void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

void check_bytes(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == CR) {
      require(i + 1 < bytes.size() && bytes[i + 1] == LF);
    } else if (byte == LF) {
      require(i > 0 && bytes[i - 1] == CR);
    } else {
      require(byte == TAB || (byte >= 0x20 && byte != 0x7F));
    }
  }
}

void check_rows(std::string_view bytes, std::size_t width) {
  for (std::size_t start = 0, end = 0; (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    require(width == 0 || end - start <= width);
  }
}

void check_numbers(const Collection& collection) {
  const std::string& bytes = collection.bytes;
  if (collection.jokes == 0) {
    require(bytes.empty());
    return;
  }
  require(bytes.starts_with("1. ") && bytes.ends_with("\r\n\r\n"));
  std::size_t at = 0;
  for (std::size_t number = 2; number <= collection.jokes; ++number) {
    at = bytes.find("\r\n\r\n" + std::to_string(number) + ". ", at);
    require(at != std::string::npos);
    at += 4;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  static const Cp866Encoder ENCODER;
  const std::size_t width = data[0] < 20 ? 0 : 20 + data[0] % 80U;
  const std::size_t repeat_to_size = std::size_t{data[1]} * 16;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const InputKind kind = is_collection(text) ? InputKind::COLLECTION : InputKind::TEXT;
  const std::vector<Input> inputs = {{.text = std::move(text), .kind = kind}};
  const Collection collection = make_collection(inputs, ENCODER, {width, repeat_to_size});
  check_bytes(collection.bytes);
  check_rows(collection.bytes, width);
  check_numbers(collection);
  require(collection.jokes == 0 || collection.bytes.size() >= repeat_to_size);
  return 0;
}
