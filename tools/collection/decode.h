#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "collection/input.h"

// What decoding says of an input, in order: why it cannot be read, or a note.
using Said = std::vector<std::string>;

// How the inputs are read: the set --from names (empty: UTF-8), and whether
// notes are kept back (-q).
struct Reading {
  std::string from;
  bool quiet = false;
};

// Turns the input's bytes into UTF-8 text, in place, and learns its kind
// (a collection or other text) and the set it was read in. A byte-order mark
// decides (UTF-8, or UTF-16 converted); else the set reading names is
// converted, but for text that is valid UTF-8 and holds more than ASCII,
// which is read as UTF-8 with a note (no single-byte text reads so); without
// a set a collection (see is_collection) that is not UTF-8 is read in code
// page 866, its format's set, and other bytes must be valid UTF-8. False,
// after saying (in said) the line at fault and, for text that is
// not UTF-8, the set it looks like and the --from that reads it; also for
// text holding a NUL byte. --from UTF-16LE or UTF-16BE reads UTF-16 that
// has no mark. Notes (unless quiet) where the set --from names shows as
// boxes or controls what the set the bytes look like reads as letters.
bool decode_input(const Reading& reading, Input& input, Said& said);

// That the input named is no text, by the bytes read of it: they hold a
// NUL byte. Text that looks like UTF-16 without a byte-order mark is named
// so, with the --from that reads it.
std::string not_text_message(const std::string& name, std::string_view bytes);
