#pragma once

#include <cstdint>
#include <span>

// A character's look-alike in code page 866, from a table of our own.
struct LookAlike {
  std::uint32_t code;
  const char* plain;  // code page 866 bytes
};

// The table's look-alike for code; null where it has none.
inline const char* find_look_alike(std::span<const LookAlike> table, std::uint32_t code) {
  for (const LookAlike& look_alike : table) {
    if (look_alike.code == code) {
      return look_alike.plain;
    }
  }
  return nullptr;
}
