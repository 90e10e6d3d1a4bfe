#include "collection/split.h"

#include <algorithm>

#include "collection/format/joke_starts.h"
#include "collection/text_bytes.h"

namespace {

bool is_separator(std::string_view line, bool fortune) {
  return fortune ? line.find_last_not_of(BLANKS) == 0 && line[0] == '%' : is_blank_line(line);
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

// The joke being collected, from its first line that is not blank to the end
// of its last such line, handed on when it is finished.
class JokeSpan {
 public:
  JokeSpan(std::string_view text, const std::function<void(Joke)>& take)
      : text_(text), take_(take) {}

  // The part of a line from at to end, which holds more than blanks.
  void extend(std::size_t at, std::size_t end) {
    first_ = first_ == std::string_view::npos ? at : first_;
    last_ = end;
  }

  void finish() {
    if (first_ != std::string_view::npos) {
      take_(text_.substr(first_, last_ - first_));
    }
    first_ = std::string_view::npos;
  }

 private:
  std::string_view text_;
  const std::function<void(Joke)>& take_;
  std::size_t first_ = std::string_view::npos;
  std::size_t last_ = 0;
};

// A joke of a collection ends only where a number starts a line after an
// empty one: an empty line inside a joke (a fortune's) stays.
void split_numbered(std::string_view text, const std::function<void(Joke)>& take) {
  JokeSpan joke(text, take);
  JokeStarts starts;
  for (std::size_t at = 0; at < text.size();) {
    const TextRow row = row_at(text, at);
    std::size_t start = at;
    if (const std::size_t length = starts.next_row(text.substr(at, row.end - at)); length > 0) {
      joke.finish();
      start += length;
    }
    if (!is_blank_line(text.substr(start, row.end - start))) {
      joke.extend(start, row.end);
    }
    at = row.next;
  }
  joke.finish();
}

}  // namespace

void split_jokes(std::string_view text, bool collection, const std::function<void(Joke)>& take) {
  if (collection) {
    split_numbered(text, take);
    return;
  }
  const bool fortune = is_fortune_file(text);
  JokeSpan joke(text, take);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    if (is_separator(line, fortune)) {
      joke.finish();
    } else if (!is_blank_line(line)) {
      joke.extend(at, end);
    }
    at = end + 1;
  }
  joke.finish();
}
