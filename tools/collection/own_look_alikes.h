#pragma once

#include <cstdint>

#include "collection/look_alike.h"

// Whether code is a combining accent standing on its own: one the code page
// cannot show over its letter, left out (an accent over a Latin letter is
// taken off with its decomposition).
bool is_lone_accent(std::uint32_t code);

// Our own look-alike for a character code page 866 lacks, the same on every
// host: a lone accent is nothing. Null where the table has none, and the
// host's transliteration is asked.
const char* own_look_alike(std::uint32_t code);
