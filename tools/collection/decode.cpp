#include "collection/decode.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "collection/byte_order_mark.h"
#include "collection/charset_guess.h"
#include "collection/format/collection_format.h"
#include "collection/utf16_decoder.h"
#include "collection/utf8_decoder.h"
#include "collection/wording.h"
#include "host/input_charset.h"
#include "host/translation.h"
#include "platform/utf8_name.h"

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

std::string utf16_message(const std::string& name, LikelyCharset likely) {
  return formatted(
      translated(
          "%s: UTF-16 without a byte-order mark, by its zero bytes;\nread it with --from %s"),
      name.c_str(), charset_name(likely));
}

void say_not_utf8(const std::string& name, std::string_view bytes, std::size_t at, Said& said) {
  const LikelyCharset likely = likely_charset(bytes);
  const std::string where = name + ": " + place_of(bytes, at);
  if (is_utf16(likely)) {
    said.push_back(utf16_message(name, likely));
  } else if (const char* charset = charset_name(likely); charset != nullptr) {
    said.push_back(
        formatted(translated("%s is not UTF-8;\nthe file looks like %s: read it with --from %s"),
                  where.c_str(), charset, charset));
  } else if (likely == LikelyCharset::DAMAGED_UTF8) {
    said.push_back(formatted(
        translated("%s is not valid UTF-8;\nmend it, or name the file's character set with --from"),
        where.c_str()));
  } else {
    said.push_back(formatted(
        translated("%s is not UTF-8;\nname the file's character set with --from"), where.c_str()));
  }
}

// Says so when the set --from names reads the text otherwise than the set
// the bytes look like, as the guess without --from weighs it: it shows as
// signs, boxes or controls what that set reads as letters (KOI8-U's ї є ґ і
// read as KOI8-R), or reads as letters what that set shows as boxes (a
// KOI8-R table's ╤ read as KOI8-U's І), or its letters read far worse
// (KOI8-R read as CP1251): the first that holds is said.
void warn_of_lost_letters(const std::string& name, const std::string& from, std::string_view bytes,
                          Said& said) {
  const LikelyCharset named = charset_named(from);
  const LikelyCharset likely = likely_charset(bytes);
  const char* likely_name = charset_name(likely);
  if (const std::size_t lost = letters_lost(bytes, named, likely); lost > 0) {
    said.push_back(
        formatted(translated("%s: warning: --from %s shows %s\nas signs, box-drawing or control "
                             "characters;\nthe file looks like %s: read it with --from %s"),
                  name.c_str(), from.c_str(), count_of(lost, "letter", "letters").c_str(),
                  likely_name, likely_name));
  } else if (const std::size_t boxes = boxes_read_as_letters(bytes, named, likely); boxes > 0) {
    said.push_back(
        formatted(translated("%s: warning: --from %s reads %s\nas letters;\n"
                             "the file looks like %s: read it with --from %s"),
                  name.c_str(), from.c_str(),
                  count_of(boxes, "box-drawing character", "box-drawing characters").c_str(),
                  likely_name, likely_name));
  } else if (reads_far_worse(bytes, named, likely)) {
    said.push_back(formatted(translated("%s: warning: as %s its letters read far worse;\n"
                                        "the file looks like %s: read it with --from %s"),
                             name.c_str(), from.c_str(), likely_name, likely_name));
  }
}

// UTF-16 text of lines holds zero bytes: every line end, blank and digit
// has one. A file without one is not UTF-16, whatever --from says: read as
// such it would give one joke of question marks.
bool refuse_as_utf16(const std::string& name, const std::string& from, std::string_view bytes,
                     Said& said) {
  if (bytes.empty() || bytes.find('\0') != std::string_view::npos) {
    return false;
  }
  const LikelyCharset likely = likely_charset(bytes);
  const char* likely_name = charset_name(likely);
  std::string advice;
  if (first_invalid_utf8(bytes) == bytes.size()) {
    advice = translated("it is UTF-8: leave out --from");
  } else if (likely_name != nullptr) {
    advice = formatted(translated("the file looks like %s: read it with --from %s"), likely_name,
                       likely_name);
  } else {
    advice = translated("name the file's character set with --from");
  }
  said.push_back(formatted(translated("%s: not %s: the file has no zero byte;\n%s"), name.c_str(),
                           from.c_str(), advice.c_str()));
  return true;
}

// Says so when --from names one byte order of UTF-16 and the zero bytes
// say the other: every character would come out wrong, the line ends
// among them, so the jokes would run together as question marks.
void warn_of_byte_order(const std::string& name, const std::string& from, LikelyCharset named,
                        std::string_view bytes, Said& said) {
  if (const LikelyCharset likely = likely_charset(bytes); is_utf16(likely) && likely != named) {
    said.push_back(formatted(translated("%s: warning: --from %s has the byte order wrong;\n"
                                        "the file looks like %s: read it with --from %s"),
                             name.c_str(), from.c_str(), charset_name(likely),
                             charset_name(likely)));
  }
}

bool convert(const std::string& name, const Reading& reading, const std::string& from,
             std::string& bytes, Said& said) {
  std::string text;
  text.reserve(bytes.size());
  if (std::size_t bad_at = 0; !convert_to_utf8(from, bytes, text, bad_at)) {
    said.push_back(bad_at < bytes.size()
                       ? formatted(translated("%s: %s is not %s"), name.c_str(),
                                   place_of(bytes, bad_at).c_str(), from.c_str())
                       : formatted(translated("%s: is not %s"), name.c_str(), from.c_str()));
    return false;
  }
  if (!reading.quiet) {
    warn_of_lost_letters(name, from, bytes, said);
  }
  bytes.swap(text);
  return true;
}

// UTF-16 from `skip` on (past its byte-order mark, if it has one).
// Its kind is known only from the text it becomes, CR LF and all.
bool convert_utf16(const std::string& name, bool big_endian, std::size_t skip, Input& input,
                   Said& said) {
  std::string& bytes = input.text;
  std::string text;
  text.reserve(bytes.size());
  const std::string_view body = std::string_view(bytes).substr(skip);
  if (std::size_t bad_at = 0; !utf16_to_utf8(body, big_endian, text, bad_at)) {
    said.push_back(
        skip > 0 ? formatted(translated("%s: UTF-16 (by its byte-order mark) damaged at byte %zu"),
                             name.c_str(), bad_at + skip)
                 : formatted(translated("%s: UTF-16 damaged at byte %zu"), name.c_str(), bad_at));
    return false;
  }
  bytes.swap(text);
  input.kind = is_collection(bytes) ? InputKind::COLLECTION : InputKind::TEXT;
  return true;
}

bool holds_more_than_ascii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// A set's name as --from gives it, its dashes taken out and its letters in
// upper case ("utf-16le" is UTF16LE).
std::string unicode_name(std::string from) {
  std::erase(from, '-');
  std::transform(from.begin(), from.end(), from.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return from;
}

// The byte order --from names for UTF-16 ("UTF-16LE", "utf16be"); UNKNOWN
// for any other set.
LikelyCharset utf16_named(const std::string& from) {
  const std::string name = unicode_name(from);
  if (name == "UTF16LE") {
    return LikelyCharset::UTF16_LE;
  }
  return name == "UTF16BE" ? LikelyCharset::UTF16_BE : LikelyCharset::UNKNOWN;
}

bool decode(const Reading& reading, Input& input, Said& said) {
  const std::string& name = input.name;
  std::string& bytes = input.text;
  const ByteOrderMark mark = byte_order_mark(bytes);
  if (mark == ByteOrderMark::UTF16_LE || mark == ByteOrderMark::UTF16_BE) {
    return convert_utf16(name, mark == ByteOrderMark::UTF16_BE, 2, input, said);
  }
  if (mark == ByteOrderMark::UTF32_LE || mark == ByteOrderMark::UTF32_BE) {
    said.push_back(formatted(translated("%s: UTF-32 (by its byte-order mark), not read here;\n"
                                        "convert it to UTF-8 first (iconv -f UTF-32 -t UTF-8)"),
                             name.c_str()));
    return false;
  }
  bytes.erase(0, mark_length(mark));
  // DOS's end marks after an old collection are no part of its text.
  input.kind = is_collection(bytes) ? InputKind::COLLECTION : InputKind::TEXT;
  if (input.kind == InputKind::COLLECTION) {
    bytes.resize(without_end_mark(bytes).size());
  }
  const std::size_t invalid_at = first_invalid_utf8(bytes);
  const bool valid = invalid_at == bytes.size();
  // UTF-16 without its mark, as --from names it: its Cyrillic would pass
  // the check for UTF-8 below, every byte of it being one of ASCII.
  if (const LikelyCharset named = utf16_named(reading.from);
      mark == ByteOrderMark::NONE && named != LikelyCharset::UNKNOWN) {
    if (refuse_as_utf16(name, reading.from, bytes, said)) {
      return false;
    }
    if (!reading.quiet) {
      warn_of_byte_order(name, reading.from, named, bytes, said);
    }
    return convert_utf16(name, named == LikelyCharset::UTF16_BE, 0, input, said);
  }
  if (mark == ByteOrderMark::NONE && !reading.from.empty()) {
    // A UTF-8 file given beside old ones would only be garbled by the set.
    if (valid && holds_more_than_ascii(bytes) && !names_utf8(reading.from)) {
      if (!reading.quiet) {
        said.push_back(formatted(translated("%s: read as the UTF-8 it is, not as %s"), name.c_str(),
                                 reading.from.c_str()));
      }
      return true;
    }
    return convert(name, reading, reading.from, bytes, said);
  }
  // A collection is in code page 866 by its format, so that one can be given
  // beside UTF-8 files.
  if (mark == ByteOrderMark::NONE && !valid && input.kind == InputKind::COLLECTION) {
    return convert(name, reading, COLLECTION_CHARSET, bytes, said);
  }
  if (!valid) {
    say_not_utf8(name, bytes, invalid_at, said);
  }
  return valid;
}

}  // namespace

std::string not_text_message(const std::string& name, std::string_view bytes) {
  if (const LikelyCharset likely = likely_charset(bytes); is_utf16(likely)) {
    return utf16_message(name, likely);
  }
  return formatted(translated("%s: not a text file (a fortune index, say)"), name.c_str());
}

bool decode_input(const Reading& reading, Input& input, Said& said) {
  if (!decode(reading, input, said)) {
    return false;
  }
  if (input.text.find('\0') != std::string::npos) {
    said.push_back(not_text_message(input.name, input.text));
    return false;
  }
  return true;
}
