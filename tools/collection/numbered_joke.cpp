#include "collection/numbered_joke.h"

#include <vector>

#include "collection/wrap.h"

namespace {

constexpr std::string_view DIGITS = "0123456789";

// A joke's own line after an empty one that reads as a joke number (a list
// of its own: "1. ...") would start a joke of its own when the collection is
// read back; a blank before it keeps it in its joke (split_jokes takes the
// blank off again). Its list's other items get the blank too, so that they
// line up: those of its part of the joke (between empty lines) and of the
// part before it, the joke's first line aside, which follows the number.
std::string keep_lists_in_joke(std::string_view lines) {
  std::vector<std::string_view> line;
  std::vector<std::size_t> part;  // the part of the joke each line is in
  std::vector<bool> list_part;    // whether a part starts with an item that needs the blank
  list_part.push_back(false);
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    line.push_back(lines.substr(at, end - at));
    if (line.back().empty()) {
      list_part.push_back(false);
    } else if (line.size() > 1 && line[line.size() - 2].empty()) {
      list_part.back() = number_length(line.back()) > 0;
    }
    part.push_back(list_part.size() - 1);
    at = end + 1;
  }
  std::string kept;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const std::size_t own = part[k];
    const bool in_list = list_part[own] || (own + 1 < list_part.size() && list_part[own + 1]);
    if (k > 0 && in_list && number_length(line[k]) > 0) {
      kept += ' ';
    }
    kept.append(line[k]).append(k + 1 < line.size() || lines.ends_with('\n') ? "\n" : "");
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
