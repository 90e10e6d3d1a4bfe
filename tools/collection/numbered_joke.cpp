#include "collection/numbered_joke.h"

#include "collection/wrap.h"

namespace {

constexpr std::string_view DIGITS = "0123456789";

// A joke's own line after an empty one that reads as a joke number (a list
// of its own: "1. ...") would start a joke of its own when the collection is
// read back; a blank before it keeps it in its joke (split_jokes takes the
// blank off again).
std::string keep_lists_in_joke(std::string_view lines) {
  std::string kept;
  bool after_empty = false;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    const std::string_view line = lines.substr(at, end - at);
    if (after_empty && number_length(line) > 0) {
      kept += ' ';
    }
    kept += lines.substr(at, end + 1 - at);
    after_empty = line.empty();
    at = end + 1;
  }
  return kept;
}

}  // namespace

std::size_t number_length(std::string_view line) {
  const std::size_t digits = line.find_first_not_of(DIGITS);
  if (digits == 0 || digits == std::string_view::npos || line[digits] != '.') {
    return 0;
  }
  if (line.size() == digits + 1) {
    return digits + 1;
  }
  if (DIGITS.find(line[digits + 1]) != std::string_view::npos) {
    return 0;
  }
  return line[digits + 1] == ' ' ? digits + 2 : digits + 1;
}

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
