#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The host's conversion of inputs in the character set --from names
// (posix/input_charset.cpp: the C library's iconv, with the names iconv
// takes; windows/input_charset.cpp: the system's code pages, for a short
// list of names).

// Whether the host can read the set of that name.
bool charset_known(const std::string& charset);

// Appends bytes, read in the named set, to out as UTF-8. False if a byte is
// not of the set (or a character ends unfinished), with bad_at its offset,
// or bytes.size() where the host cannot say.
bool convert_to_utf8(const std::string& charset, std::string_view bytes, std::string& out,
                     std::size_t& bad_at);
