#include "collection/format/collection_format.h"

#include "collection/format/joke_starts.h"

std::string_view without_end_mark(std::string_view bytes) {
  return bytes.substr(0, bytes.find_last_not_of(DOS_END_MARK) + 1);
}

// A collection cut short (a copy broken off, a disk that filled) may end
// anywhere, even between a CR and its LF; every line end it has is still
// CR LF.
bool is_collection(std::string_view bytes) {
  bytes = without_end_mark(bytes);
  const std::string_view first_row = bytes.substr(0, bytes.find('\r'));
  if (!first_row.starts_with("1.") || number_length(first_row) == 0 ||
      bytes.find("\r\n") == std::string_view::npos) {
    return false;
  }
  for (std::size_t at = 0; (at = bytes.find_first_of("\r\n", at)) != std::string_view::npos;
       at += 2) {
    if (bytes[at] != '\r' || (at + 1 < bytes.size() && bytes[at + 1] != '\n')) {
      return false;
    }
  }
  return true;
}
