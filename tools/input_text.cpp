#include "input_text.h"

#include <algorithm>
#include <string_view>

#include "collection/byte_order_mark.h"
#include "collection/charset_guess.h"
#include "collection/joke_splitter.h"
#include "collection/utf16_decoder.h"
#include "collection/utf8_decoder.h"
#include "input_charset.h"
#include "tool_messages.h"
#include "translation.h"

namespace {

const std::string COLLECTION_CHARSET = "CP866";

// "line 3 (byte 0xC0)": where in the input the bad byte at is.
std::string place_of(std::string_view bytes, std::size_t at) {
  const auto line =
      std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  return formatted(translated("line %td (byte 0x%02X)"), line + 1,
                   static_cast<unsigned>(static_cast<unsigned char>(bytes[at])));
}

void complain_not_utf8(const std::string& name, std::string_view bytes, std::size_t at) {
  const LikelyCharset likely = likely_charset(bytes);
  const std::string where = name + ": " + place_of(bytes, at);
  if (const char* charset = charset_name(likely); charset != nullptr) {
    complain(
        formatted(translated("%s is not UTF-8;\nthe file looks like %s: read it with --from %s"),
                  where.c_str(), charset, charset));
  } else if (likely == LikelyCharset::DAMAGED_UTF8) {
    complain(formatted(
        translated("%s is not valid UTF-8;\nmend it, or name the file's character set with --from"),
        where.c_str()));
  } else {
    complain(formatted(translated("%s is not UTF-8;\nname the file's character set with --from"),
                       where.c_str()));
  }
}

bool convert(const std::string& name, const std::string& from, std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  if (std::size_t bad_at = 0; !convert_to_utf8(from, bytes, text, bad_at)) {
    complain(bad_at < bytes.size()
                 ? formatted(translated("%s: %s is not %s"), name.c_str(),
                             place_of(bytes, bad_at).c_str(), from.c_str())
                 : formatted(translated("%s: is not %s"), name.c_str(), from.c_str()));
    return false;
  }
  bytes.swap(text);
  return true;
}

bool convert_utf16(const std::string& name, bool big_endian, std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  const std::string_view body = std::string_view(bytes).substr(2);
  if (std::size_t bad_at = 0; !utf16_to_utf8(body, big_endian, text, bad_at)) {
    complain(formatted(translated("%s: UTF-16 (by its byte-order mark) damaged at byte %zu"),
                       name.c_str(), bad_at + 2));
    return false;
  }
  bytes.swap(text);
  return true;
}

bool decode(const std::string& name, const std::string& from, std::string& bytes) {
  const ByteOrderMark mark = byte_order_mark(bytes);
  if (mark == ByteOrderMark::UTF16_LE || mark == ByteOrderMark::UTF16_BE) {
    return convert_utf16(name, mark == ByteOrderMark::UTF16_BE, bytes);
  }
  bytes.erase(0, mark_length(mark));
  const std::size_t invalid_at = first_invalid_utf8(bytes);
  const bool valid = invalid_at == bytes.size();
  // A collection is in code page 866 by its format, so that one can be given
  // beside files in other sets.
  if (mark == ByteOrderMark::NONE && !valid && is_collection(bytes)) {
    return convert(name, COLLECTION_CHARSET, bytes);
  }
  if (mark == ByteOrderMark::NONE && !from.empty()) {
    return convert(name, from, bytes);
  }
  if (!valid) {
    complain_not_utf8(name, bytes, invalid_at);
  }
  return valid;
}

}  // namespace

bool decode_input(const std::string& name, const std::string& from, std::string& bytes) {
  if (!decode(name, from, bytes)) {
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    complain(formatted(translated("%s: not a text file (a fortune index, say)"), name.c_str()));
    return false;
  }
  return true;
}
