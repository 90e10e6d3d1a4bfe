/*
 * Keeps the different jokes end to end in one buffer and finds repeats through a hash table probed
 * slot by slot. A joke is appended first, then hashed and compared where it lies, and cut off
 * again if an equal one turns up. Hash and comparison both read through JokeLetters, so jokes it
 * reads alike share a probe chain.
 */
#include "collection/drop_repeats.h"

#include <algorithm>

#include "collection/joke_letters.h"

namespace {

std::size_t hash_of(std::string_view joke) {
  constexpr std::uint64_t FNV_OFFSET = 14695981039346656037U;  // 64-bit FNV-1a
  constexpr std::uint64_t FNV_PRIME = 1099511628211U;
  std::uint64_t hash = FNV_OFFSET;
  JokeLetters letters(joke);
  for (int c = letters.next(); c >= 0; c = letters.next()) {
    hash = (hash ^ static_cast<unsigned>(c)) * FNV_PRIME;
  }
  return static_cast<std::size_t>(hash);
}

bool same_letters(std::string_view one, std::string_view other) {
  JokeLetters a(one);
  JokeLetters b(other);
  for (;;) {
    const int c = a.next();
    if (c != b.next()) {
      return false;
    }
    if (c < 0) {
      return true;
    }
  }
}

}  // namespace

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
  // At most half the slots fill, so the probe below always meets a free one: 1024 slots take 512
  // jokes, and the 513th doubles them.
  if ((ends_.size() + 1) * 2 > table_.size()) {
    grow_table();
  }
  const std::string_view joke = std::string_view(bytes_).substr(start);
  // Sizes are 1024 doubled, powers of two, so the mask wraps a slot number.
  const std::size_t mask = table_.size() - 1;
  for (std::size_t slot = hash_of(joke) & mask;; slot = (slot + 1) & mask) {
    if (table_[slot] == 0) {
      ends_.push_back(bytes_.size());
      table_[slot] = static_cast<std::uint32_t>(ends_.size());
      return true;
    }
    if (same_letters(lines(table_[slot] - 1), joke)) {
      return false;
    }
  }
}

void JokeStore::grow_table() {
  std::vector<std::uint32_t> old = std::move(table_);
  table_.assign(old.empty() ? 1024 : old.size() * 2, 0);
  const std::size_t mask = table_.size() - 1;
  for (const std::uint32_t entry : old) {
    if (entry == 0) {
      continue;
    }
    // Kept jokes all differ, so a free slot is enough and nothing is compared.
    std::size_t slot = hash_of(lines(entry - 1)) & mask;
    while (table_[slot] != 0) {
      slot = (slot + 1) & mask;
    }
    table_[slot] = entry;
  }
}
