#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What an input that is not plain UTF-8 most likely is, so that the message
// refusing it can name the --from that reads it.
enum class LikelyCharset : std::uint8_t {
  UNKNOWN,
  DAMAGED_UTF8,
  UTF16_LE,
  UTF16_BE,
  CP1251,
  KOI8_R,
  KOI8_U,
  CP866,
  ISO_8859_5,
  MAC_CYRILLIC,
};

// UTF-16 without a byte-order mark, by the zero bytes that the blanks and
// punctuation leave on one side of each pair; text whose valid UTF-8
// sequences outnumber its invalid stretches is UTF-8 with damage; other text
// is the Cyrillic single-byte set whose letters read most like Russian (or
// Ukrainian) text: weighed by how often each letter is written, less the
// bytes the set shows as box-drawing or control characters inside a word
// and the capitals it would put inside one. A word of box-drawing only (a
// table's lines) counts for the set, as old files hold tables. UNKNOWN if
// no set comes near.
LikelyCharset likely_charset(std::string_view bytes);

// The name iconv and --from know the set by ("CP1251", "UTF-16LE"); nullptr
// for UNKNOWN and DAMAGED_UTF8.
const char* charset_name(LikelyCharset charset);

// The set a --from name names among those likely_charset knows ("koi8-r",
// "WINDOWS-1251"); UNKNOWN for any other.
LikelyCharset charset_named(std::string_view name);

// How many of the bytes that `likely`, the set the text looks like, reads as
// letters `named` shows as signs, box-drawing or control characters
// (KOI8-U's ї є ґ і read as KOI8-R, CP1251's capitals read as
// MacCyrillic). 0 where either is not a single-byte set.
std::size_t letters_lost(std::string_view bytes, LikelyCharset named, LikelyCharset likely);

// The other way round: how many of the bytes `likely` shows as box-drawing
// or control characters `named` reads as letters (a KOI8-R table's ╤ and ╢
// read as KOI8-U's І and Є).
std::size_t boxes_read_as_letters(std::string_view bytes, LikelyCharset named,
                                  LikelyCharset likely);

// Whether the text, read in `named`, scores (as likely_charset weighs it)
// less than half what it scores read in `likely`: KOI8-R read as CP1251,
// its small letters as capitals. False where either is not a single-byte
// set, or they are the same.
bool reads_far_worse(std::string_view bytes, LikelyCharset named, LikelyCharset likely);
