#pragma once

#include <cstddef>
#include <string>
#include <vector>

// All inputs together may hold this much: fortunes-ru is 3.5 MB, so no joke
// file comes near it, and an endless input (yes, /dev/zero) is refused after
// this much memory rather than all of it.
inline constexpr std::size_t INPUT_LIMIT = std::size_t{64} << 20U;

// Appends each input's bytes to text ("-": standard input), with a line end
// after each, so that no file's first joke runs on from the one before.
// False, after saying why on standard error, for an input that cannot be
// read, is not text (a NUL byte: a fortune index, say) or passes the limit.
bool read_inputs(const std::vector<std::string>& names, std::string& text);
