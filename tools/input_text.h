#pragma once

#include <string>

// How the inputs are read: the set --from names (empty: UTF-8), and whether
// notes are kept back (-q).
struct Reading {
  std::string from;
  bool quiet = false;
};

// Turns one input's bytes into UTF-8 text, in place. A byte-order mark
// decides (UTF-8, or UTF-16 converted); else the set reading names is
// converted, but for text that is valid UTF-8 and holds more than ASCII,
// which is read as UTF-8 with a note (no single-byte text reads so); without
// a set a collection (see is_collection) that is not UTF-8 is read in code
// page 866, its format's set, and other bytes must be valid UTF-8. False,
// after naming on standard error the line at fault and, for text that is
// not UTF-8, the set it looks like and the --from that reads it; also for
// text holding a NUL byte.
bool decode_input(const std::string& name, const Reading& reading, std::string& bytes);

// Says that the input named is no text: it holds a NUL byte.
void complain_not_text(const std::string& name);
