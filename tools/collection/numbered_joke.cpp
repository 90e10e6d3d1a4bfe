#include "collection/numbered_joke.h"

#include "collection/joke_starts.h"
#include "collection/wrap.h"

namespace {

// A joke's own line after an empty one that reads as a joke number (a list
// of its own: "1. ...") would start a joke of its own when the collection is
// read back; a blank before it keeps it in its joke (split_jokes takes the
// blank off again).
std::string keep_lists_in_joke(std::string_view lines) {
  std::string kept;
  // The joke's first line follows its number.
  JokeStarts starts(false);
  for (std::size_t at = 0; at < lines.size();) {
    const TextRow row = row_at(lines, at);
    if (starts.next_row(lines.substr(at, row.end - at)) > 0) {
      kept += ' ';
    }
    kept += lines.substr(at, row.next - at);
    at = row.next;
  }
  return kept;
}

}  // namespace

void append_numbered(const JokeStore& jokes, std::size_t joke, std::size_t number,
                     std::size_t wrap_width, std::string& out) {
  const std::size_t start = out.size();
  out += std::to_string(number);
  out += ". ";
  const std::string_view lines = jokes.lines(joke);
  if (lines.find("\n\n") == std::string_view::npos) {
    wrap_joke(lines, wrap_width, out.size() - start, out);
  } else {
    wrap_joke(keep_lists_in_joke(lines), wrap_width, out.size() - start, out);
  }
  out += "\r\n";
}
