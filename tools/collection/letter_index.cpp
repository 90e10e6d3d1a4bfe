/*
 * Finds a text's number in a hash table that holds numbers only, asking the caller for the texts
 * to compare or rehash them; hash and comparison both read JokeLetters, so texts that compare
 * equal start probing at the same slot.
 */
#include "collection/letter_index.h"

#include "collection/joke_letters.h"

namespace {

std::size_t hash_of(std::string_view text) {
  constexpr std::uint64_t FNV_OFFSET = 14695981039346656037U;  // 64-bit FNV-1a
  constexpr std::uint64_t FNV_PRIME = 1099511628211U;
  std::uint64_t hash = FNV_OFFSET;
  JokeLetters letters(text);
  for (int c = letters.next(); c >= 0; c = letters.next()) {
    hash = (hash ^ static_cast<unsigned>(c)) * FNV_PRIME;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace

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

std::uint32_t LetterIndex::find_or_add(std::string_view text, std::uint32_t number,
                                       const TextOf& text_of) {
  // At 512 entries in 1024 slots the next call doubles the table, even if it adds nothing. At
  // least half the slots stay free, so the probe below ends.
  if ((count_ + 1) * 2 > table_.size()) {
    grow(text_of);
  }
  const std::size_t mask = table_.size() - 1;
  for (std::size_t slot = hash_of(text) & mask;; slot = (slot + 1) & mask) {
    if (table_[slot] == 0) {
      table_[slot] = number + 1;
      ++count_;
      return number;
    }
    if (same_letters(text_of(table_[slot] - 1), text)) {
      return table_[slot] - 1;
    }
  }
}

void LetterIndex::grow(const TextOf& text_of) {
  std::vector<std::uint32_t> old = std::move(table_);
  table_.assign(old.empty() ? 1024 : old.size() * 2, 0);
  const std::size_t mask = table_.size() - 1;
  for (const std::uint32_t entry : old) {
    if (entry == 0) {
      continue;
    }
    // The entries already differ from one another, so the first free slot will do without
    // comparing; their hashes are not kept and are worked out again.
    std::size_t slot = hash_of(text_of(entry - 1)) & mask;
    while (table_[slot] != 0) {
      slot = (slot + 1) & mask;
    }
    table_[slot] = entry;
  }
}
