#include "collection/decode.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "collection/byte_order_mark.h"
#include "collection/charset_guess.h"
#include "collection/split.h"
#include "collection/utf16_decoder.h"
#include "collection/utf8_decoder.h"
#include "host/input_charset.h"
#include "tool_messages.h"
#include "host/translation.h"

namespace {

const std::string COLLECTION_CHARSET = "CP866";

// "line 3 (byte 0xC0)": where in the input the bad byte at is.
std::string place_of(std::string_view bytes, std::size_t at) {
  const auto line =
      std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  return formatted(translated("line %td (byte 0x%02X)"), line + 1,
                   static_cast<unsigned>(static_cast<unsigned char>(bytes[at])));
}

bool is_utf16(LikelyCharset charset) {
  return charset == LikelyCharset::UTF16_LE || charset == LikelyCharset::UTF16_BE;
}

void complain_utf16(const std::string& name, LikelyCharset likely) {
  complain(formatted(
      translated(
          "%s: UTF-16 without a byte-order mark, by its zero bytes;\nread it with --from %s"),
      name.c_str(), charset_name(likely)));
}

void complain_not_utf8(const std::string& name, std::string_view bytes, std::size_t at) {
  const LikelyCharset likely = likely_charset(bytes);
  const std::string where = name + ": " + place_of(bytes, at);
  if (is_utf16(likely)) {
    complain_utf16(name, likely);
  } else if (const char* charset = charset_name(likely); charset != nullptr) {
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

// Says so when the set --from names shows as boxes or controls what the set
// the bytes look like reads as letters (KOI8-U's ї є ґ і read as KOI8-R).
void warn_of_lost_letters(const std::string& name, const std::string& from,
                          std::string_view bytes) {
  const LikelyCharset named = charset_named(from);
  const LikelyCharset likely = likely_charset(bytes);
  if (const std::size_t lost = letters_lost(bytes, named, likely); lost > 0) {
    complain(formatted(translated("%s: warning: --from %s shows %s\nas box-drawing or control "
                                  "characters;\nthe file looks like %s: read it with --from %s"),
                       name.c_str(), from.c_str(), count_of(lost, "letter", "letters").c_str(),
                       charset_name(likely), charset_name(likely)));
  }
}

bool convert(const std::string& name, const Reading& reading, const std::string& from,
             std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  if (std::size_t bad_at = 0; !convert_to_utf8(from, bytes, text, bad_at)) {
    complain(bad_at < bytes.size()
                 ? formatted(translated("%s: %s is not %s"), name.c_str(),
                             place_of(bytes, bad_at).c_str(), from.c_str())
                 : formatted(translated("%s: is not %s"), name.c_str(), from.c_str()));
    return false;
  }
  if (!reading.quiet) {
    warn_of_lost_letters(name, from, bytes);
  }
  bytes.swap(text);
  return true;
}

// UTF-16 from `skip` on (past its byte-order mark, if it has one).
bool convert_utf16(const std::string& name, bool big_endian, std::size_t skip, std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  const std::string_view body = std::string_view(bytes).substr(skip);
  if (std::size_t bad_at = 0; !utf16_to_utf8(body, big_endian, text, bad_at)) {
    complain(skip > 0
                 ? formatted(translated("%s: UTF-16 (by its byte-order mark) damaged at byte %zu"),
                             name.c_str(), bad_at + skip)
                 : formatted(translated("%s: UTF-16 damaged at byte %zu"), name.c_str(), bad_at));
    return false;
  }
  bytes.swap(text);
  return true;
}

bool holds_more_than_ascii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// The byte order --from names for UTF-16 ("UTF-16LE", "utf16be"); UNKNOWN
// for any other set.
LikelyCharset utf16_named(std::string from) {
  std::erase(from, '-');
  std::transform(from.begin(), from.end(), from.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (from == "UTF16LE") {
    return LikelyCharset::UTF16_LE;
  }
  return from == "UTF16BE" ? LikelyCharset::UTF16_BE : LikelyCharset::UNKNOWN;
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
    return convert_utf16(name, mark == ByteOrderMark::UTF16_BE, 2, bytes);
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
    bytes.resize(without_end_mark(bytes).size());
  }
  const std::size_t invalid_at = first_invalid_utf8(bytes);
  const bool valid = invalid_at == bytes.size();
  // UTF-16 without its mark, as --from names it: its Cyrillic would pass
  // the check for UTF-8 below, every byte of it being one of ASCII.
  if (const LikelyCharset named = utf16_named(reading.from);
      mark == ByteOrderMark::NONE && named != LikelyCharset::UNKNOWN) {
    return convert_utf16(name, named == LikelyCharset::UTF16_BE, 0, bytes);
  }
  if (mark == ByteOrderMark::NONE && !reading.from.empty()) {
    // A UTF-8 file given beside old ones would only be garbled by the set.
    if (valid && holds_more_than_ascii(bytes) && !names_utf8(reading.from)) {
      if (!reading.quiet) {
        complain(formatted(translated("%s: read as the UTF-8 it is, not as %s"), name.c_str(),
                           reading.from.c_str()));
      }
      return true;
    }
    return convert(name, reading, reading.from, bytes);
  }
  // A collection is in code page 866 by its format, so that one can be given
  // beside UTF-8 files.
  if (mark == ByteOrderMark::NONE && !valid && is_collection(bytes)) {
    return convert(name, reading, COLLECTION_CHARSET, bytes);
  }
  if (!valid) {
    complain_not_utf8(name, bytes, invalid_at);
  }
  return valid;
}

}  // namespace

void complain_not_text(const std::string& name, std::string_view bytes) {
  if (const LikelyCharset likely = likely_charset(bytes); is_utf16(likely)) {
    complain_utf16(name, likely);
    return;
  }
  complain(formatted(translated("%s: not a text file (a fortune index, say)"), name.c_str()));
}

bool decode_input(const std::string& name, const Reading& reading, std::string& bytes) {
  if (!decode(name, reading, bytes)) {
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    complain_not_text(name, bytes);
    return false;
  }
  return true;
}
