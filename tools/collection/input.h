#pragma once

#include <cstdint>
#include <string>

// What an input is, as far as finding its jokes goes: a collection as this
// tool writes it (see is_collection), read as its numbered jokes, or other
// text (a fortune file or paragraphs, which split_jokes tells apart).
enum class InputKind : std::uint8_t { TEXT, COLLECTION };

// One input and what is learnt about it on the way, decided once, by the
// stage that sees it first: the stages after read it here.
struct Input {
  std::string name;  // as messages show it
  std::string text;  // the bytes read; UTF-8 once decoded
  InputKind kind = InputKind::TEXT;
};
