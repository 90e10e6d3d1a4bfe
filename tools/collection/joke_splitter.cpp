/*
 * Cuts a text into jokes in two passes: the first looks for a "%" line to choose the separator,
 * the second hands each joke to take, in order, as a slice of text.
 */
#include "collection/joke_splitter.h"

namespace {

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool is_separator(std::string_view line, bool fortune) {
  // The "%" must be the line's first character, with only blanks after it: "% " separates, " %"
  // does not.
  return fortune ? line.find_last_not_of(" \t") == 0 && line[0] == '%' : is_blank(line);
}

bool is_fortune_file(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (is_separator(text.substr(at, end - at), true)) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace

void split_jokes(std::string_view text, const std::function<void(Joke)>& take) {
  const bool fortune = is_fortune_file(text);
  // The joke being collected: from its first line that is not blank to the
  // end of its last such line.
  std::size_t first = std::string_view::npos;
  std::size_t last = 0;
  const auto finish = [&] {
    if (first != std::string_view::npos) {
      take(text.substr(first, last - first));
    }
    // Forgetting the start keeps separators in a row from yielding empty jokes.
    first = std::string_view::npos;
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    if (is_separator(line, fortune)) {
      finish();
    } else if (!is_blank(line)) {
      first = first == std::string_view::npos ? at : first;
      // Blank lines in a fortune file reach neither branch, so they stay inside a joke but never
      // extend its end.
      last = end;
    }
    at = end + 1;
  }
  finish();
}
