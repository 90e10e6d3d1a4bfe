#include "collection/numbered_joke.h"

#include <vector>

#include "collection/format/collection_format.h"
#include "collection/format/joke_starts.h"
#include "collection/text_bytes.h"
#include "collection/wrap.h"

namespace {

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
  JokeStarts starts(false);  // the joke's first line follows its number
  for (std::size_t at = 0; at < lines.size();) {
    const TextRow row = row_at(lines, at);
    line.push_back(lines.substr(at, row.end - at));
    const bool reads_as_start = starts.next_row(line.back()) > 0;
    if (is_blank_line(line.back())) {
      list_part.push_back(false);
    } else if (reads_as_start) {
      list_part.back() = true;
    }
    part.push_back(list_part.size() - 1);
    at = row.next;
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
  out += ROW_END;
}
