#include "collection/joke_splitter.h"

#include <algorithm>
#include <string>

namespace {

std::string_view trim_right(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(trim_right(text.substr(0, end)));
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool is_fortune_file(const std::vector<std::string_view>& lines) {
  return std::ranges::any_of(lines, [](std::string_view line) { return line == "%"; });
}

void finish(Joke& joke, std::vector<Joke>& jokes) {
  while (!joke.empty() && joke.back().empty()) {
    joke.pop_back();
  }
  if (!joke.empty()) {
    jokes.push_back(std::move(joke));
  }
  joke.clear();
}

// The line without its number if it starts the joke numbered so: "7. text",
// or "7." alone where the first row held only the number.
bool take_number(std::string_view& line, std::size_t number) {
  const std::string prefix = std::to_string(number) + ".";
  if (!line.starts_with(prefix) || (line.size() > prefix.size() && line[prefix.size()] != ' ')) {
    return false;
  }
  line.remove_prefix(std::min(line.size(), prefix.size() + 1));
  return true;
}

// A joke of a collection ends only where the next number starts a line after
// an empty one: an empty line inside a joke (a fortune's) stays.
std::vector<Joke> split_numbered(const std::vector<std::string_view>& lines) {
  std::vector<Joke> jokes;
  Joke joke;
  std::size_t next = 1;
  bool after_empty = true;
  for (std::string_view line : lines) {
    if (after_empty && take_number(line, next)) {
      finish(joke, jokes);
      ++next;
    }
    after_empty = line.empty();
    if (!joke.empty() || !line.empty()) {
      joke.emplace_back(line);
    }
  }
  finish(joke, jokes);
  return jokes;
}

}  // namespace

bool is_collection(std::string_view bytes) {
  if (!(bytes.starts_with("1. ") || bytes.starts_with("1.\r\n")) || !bytes.ends_with("\r\n\r\n")) {
    return false;
  }
  for (std::size_t at = 0; (at = bytes.find_first_of("\r\n", at)) != std::string_view::npos;
       at += 2) {
    if (bytes[at] != '\r' || at + 1 == bytes.size() || bytes[at + 1] != '\n') {
      return false;
    }
  }
  return true;
}

std::vector<Joke> split_jokes(std::string_view text, bool collection) {
  const std::vector<std::string_view> lines = split_lines(text);
  if (collection) {
    return split_numbered(lines);
  }
  const bool fortune = is_fortune_file(lines);
  std::vector<Joke> jokes;
  Joke joke;
  for (std::string_view line : lines) {
    const bool separator = fortune ? line == "%" : line.empty();
    if (separator) {
      finish(joke, jokes);
    } else if (!joke.empty() || !line.empty()) {
      joke.emplace_back(line);
    }
  }
  finish(joke, jokes);
  return jokes;
}
