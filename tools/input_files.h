#pragma once

#include <cstddef>
#include <string>
#include <vector>

// All inputs together may hold this much: fortunes-ru is 3.5 MB, so no joke
// file comes near it, and an endless input (yes, /dev/zero) is refused after
// this much memory rather than all of it.
inline constexpr std::size_t INPUT_LIMIT = std::size_t{64} << 20U;

// Each input's text as UTF-8, one string per name ("-": standard input), in
// their order: read in the set from names (empty: UTF-8) unless the file
// starts with a byte-order mark (see decode_input). False, after saying why
// on standard error, for an input that cannot be read, is not text (a NUL
// byte: a fortune index, say), is not in its set, or passes the limit with
// those before it; a regular file's size is known before it is read.
bool read_inputs(const std::vector<std::string>& names, const std::string& from,
                 std::vector<std::string>& texts);
