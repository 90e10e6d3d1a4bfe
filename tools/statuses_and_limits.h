#pragma once

#include <cstddef>

// The tool's exit statuses and the limit of what it reads, for every
// command of its command line.

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
// --check: every run shows a joke and no byte acts on the screen, but some
// joke never comes first.
inline constexpr int EXIT_NEVER_FIRST = 3;

// All inputs together may hold this much: fortunes-ru is 3.5 MB, so no joke
// file comes near it, and an endless input (yes, /dev/zero) is refused after
// this much memory rather than all of it.
inline constexpr std::size_t INPUT_LIMIT = std::size_t{64} << 20U;
