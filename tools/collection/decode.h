#pragma once

#include <string>
#include <string_view>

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
// text holding a NUL byte. --from UTF-16LE or UTF-16BE reads UTF-16 that
// has no mark. Notes (unless quiet) where the set --from names shows as
// boxes or controls what the set the bytes look like reads as letters.
bool decode_input(const std::string& name, const Reading& reading, std::string& bytes);

// Says that the input named is no text, by the bytes read of it: they hold
// a NUL byte. Text that looks like UTF-16 without a byte-order mark is named
// so, with the --from that reads it.
void complain_not_text(const std::string& name, std::string_view bytes);
