#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 text (after its byte-order mark) as UTF-8, appended to out. False,
// with bad_at the offset in bytes, at an unpaired surrogate or an odd byte at
// the end: such a file is damaged, and is refused rather than guessed at.
bool utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& out, std::size_t& bad_at);
