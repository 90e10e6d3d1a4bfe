#pragma once

#include <string_view>

// A joke's characters (code page 866) as they tell it from another, one at a
// time: each run of blanks and line ends between two letters or digits as one
// blank, every other run as nothing. The same joke with its lines broken
// elsewhere ("Из-" / "за"), its blanks spread otherwise ("Н. Гоголь",
// "Н.Гоголь") or wrapped after a wider number is the same joke, but a blank
// that parts two words is kept: "за мужем" is not "замужем".
class JokeLetters {
 public:
  explicit JokeLetters(std::string_view joke) : joke_(joke) {}

  // The next character, or -1 after the last.
  int next() {
    if (at_ < joke_.size() && is_gap(joke_[at_])) {
      const std::size_t start = at_;
      while (at_ < joke_.size() && is_gap(joke_[at_])) {
        ++at_;
      }
      if (start > 0 && at_ < joke_.size() && is_word(joke_[start - 1]) && is_word(joke_[at_])) {
        return ' ';
      }
    }
    return at_ < joke_.size() ? static_cast<unsigned char>(joke_[at_++]) : -1;
  }

 private:
  static constexpr char NO_BREAK_SPACE = '\xFF';

  static bool is_gap(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == NO_BREAK_SPACE;
  }

  // A letter or digit: Latin, and Cyrillic а to п, р to ё, є, ї, ў.
  static bool is_word(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || (byte >= 0x80 && byte <= 0xAF) ||
           (byte >= 0xE0 && byte <= 0xF7);
  }

  std::string_view joke_;
  std::size_t at_ = 0;
};
