#pragma once

#include <string>

// Turns one input's bytes into UTF-8 text, in place. A byte-order mark
// decides (UTF-8, or UTF-16 converted); else the set from names (--from)
// is converted, and without one the bytes must be valid UTF-8. False, after
// naming on standard error the line at fault and, for text that is not
// UTF-8, the set it looks like and the --from that reads it; also for text
// holding a NUL byte.
bool decode_input(const std::string& name, const std::string& from, std::string& bytes);
