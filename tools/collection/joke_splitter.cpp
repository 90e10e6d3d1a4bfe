#include "collection/joke_splitter.h"

#include <algorithm>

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

}  // namespace

std::vector<Joke> split_jokes(std::string_view text) {
  const std::vector<std::string_view> lines = split_lines(text);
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
