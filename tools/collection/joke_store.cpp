/*
 * Keeps the different jokes in one buffer, each found by where the one before it ends, and leaves
 * the search for repeats to an index that reads them back by number.
 */
#include "collection/joke_store.h"

#include <algorithm>

std::string_view JokeStore::lines(std::size_t joke) const {
  const std::size_t start = joke == 0 ? 0 : ends_[joke - 1];
  return std::string_view(bytes_).substr(start, ends_[joke] - start);
}

bool JokeStore::add(std::string_view joke) {
  const std::size_t start = bytes_.size();
  bytes_ += joke;
  if (!remember(start)) {
    bytes_.resize(start);
    ++repeats_;
    return false;
  }
  lines_ += static_cast<std::size_t>(std::count(joke.begin(), joke.end(), '\n'));
  return true;
}

bool JokeStore::remember(std::size_t start) {
  const std::string_view joke = std::string_view(bytes_).substr(start);
  const auto number = static_cast<std::uint32_t>(ends_.size());
  // The joke is offered under the next number; another number coming back means a repeat.
  if (index_.find_or_add(joke, number, [this](std::uint32_t kept) { return lines(kept); }) !=
      number) {
    return false;
  }
  ends_.push_back(bytes_.size());
  return true;
}
