#pragma once

#include <cstdint>
#include <string_view>

// What an input that is not valid UTF-8 most likely is, so that the message
// refusing it can name the --from that reads it.
enum class LikelyCharset : std::uint8_t { UNKNOWN, DAMAGED_UTF8, CP1251, KOI8_R, CP866 };

// Text whose valid UTF-8 sequences outnumber its invalid stretches is UTF-8
// with damage; other text is the Cyrillic single-byte set in which the
// commonest Russian letters (о, е, а, и, н, т, half of all letters) account
// for most of its bytes above ASCII; UNKNOWN if none comes near.
LikelyCharset likely_charset(std::string_view bytes);

// The name iconv and --from know the set by ("CP1251"); nullptr for
// UNKNOWN and DAMAGED_UTF8.
const char* charset_name(LikelyCharset charset);
