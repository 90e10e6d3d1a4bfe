/*
 * Settles which character set an input is in and rewrites its bytes as UTF-8 in the caller's
 * string. The byte-order mark is looked at first, then the text's own validity as UTF-8 together
 * with the set the user named, and last the collection format. The converters build their result
 * in a second string and swap it in only on success. Each failure is reported where it is found,
 * so callers just pass the false on.
 */
#include "input_text.h"

#include <algorithm>
#include <cctype>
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
    // Only a position inside the input can be shown; at or past its end there is no byte for
    // place_of to read, so the message goes without one.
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
    // The decoder counts from after the two-byte mark; adding 2 gives the offset in the file, so 4
    // in body is reported as 6.
    complain(formatted(translated("%s: UTF-16 (by its byte-order mark) damaged at byte %zu"),
                       name.c_str(), bad_at + 2));
    return false;
  }
  bytes.swap(text);
  return true;
}

bool holds_more_than_ascii(std::string_view bytes) {
  // Where char is signed, 0xC0 is negative and would never compare as 0x80 or more without the
  // cast.
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// "utf-8", "UTF8": the set that needs no conversion.
bool names_utf8(std::string from) {
  std::erase(from, '-');
  std::transform(from.begin(), from.end(), from.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return from == "UTF8";
}

bool decode(const std::string& name, const Reading& reading, std::string& bytes) {
  const ByteOrderMark mark = byte_order_mark(bytes);
  if (mark == ByteOrderMark::UTF16_LE || mark == ByteOrderMark::UTF16_BE) {
    return convert_utf16(name, mark == ByteOrderMark::UTF16_BE, bytes);
  }
  if (mark == ByteOrderMark::UTF32_LE || mark == ByteOrderMark::UTF32_BE) {
    complain(formatted(translated("%s: UTF-32 (by its byte-order mark), which is not read here;\n"
                                  "convert it to UTF-8 first (iconv -f UTF-32 -t UTF-8)"),
                       name.c_str()));
    return false;
  }
  bytes.erase(0, mark_length(mark));
  // DOS's end marks after an old collection are no part of its text.
  if (is_collection(bytes)) {
    // Cut before the validity test, so that invalid_at and the size it is compared with both refer
    // to the shortened text.
    bytes.resize(without_end_mark(bytes).size());
  }
  const std::size_t invalid_at = first_invalid_utf8(bytes);
  const bool valid = invalid_at == bytes.size();
  if (mark == ByteOrderMark::NONE && !reading.from.empty()) {
    // A UTF-8 file given beside old ones would only be garbled by the set.
    if (valid && holds_more_than_ascii(bytes) && !names_utf8(reading.from)) {
      if (!reading.quiet) {
        complain(formatted(translated("%s: read as the UTF-8 it is, not as %s"), name.c_str(),
                           reading.from.c_str()));
      }
      return true;
    }
    // Reached by bytes that are not valid UTF-8, by pure ASCII, which gives no evidence against
    // the named set, and when the named set is UTF-8 itself.
    return convert(name, reading.from, bytes);
  }
  // A collection is in code page 866 by its format, so that one can be given
  // beside UTF-8 files.
  if (mark == ByteOrderMark::NONE && !valid && is_collection(bytes)) {
    return convert(name, COLLECTION_CHARSET, bytes);
  }
  if (!valid) {
    complain_not_utf8(name, bytes, invalid_at);
  }
  return valid;
}

}  // namespace

void complain_not_text(const std::string& name) {
  complain(formatted(translated("%s: not a text file (a fortune index, say)"), name.c_str()));
}

bool decode_input(const std::string& name, const Reading& reading, std::string& bytes) {
  if (!decode(name, reading, bytes)) {
    return false;
  }
  // Looked for only after decoding, since UTF-16 holds zero bytes in ordinary text: "A" is 41 00
  // in little-endian order.
  if (bytes.find('\0') != std::string::npos) {
    complain_not_text(name);
    return false;
  }
  return true;
}
