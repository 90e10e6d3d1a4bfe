#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What one run of jokes finds in a collection's bytes, by the program's own
// rules (src/excerpt/): the joke number it starts with after its jump, and
// whether the 20 rows after that number are there.
// A collection's bytes as the program's rules take them.
std::span<const std::uint8_t> byte_span(std::string_view bytes);

struct RunStart {
  std::size_t number;  // where the digits it shows start
  std::size_t dot;     // where their "." stands
};

// The number a run that jumps to `jump` starts with; none if the
// collection ends first.
std::optional<RunStart> run_start(std::string_view bytes, std::size_t jump);

// Whether a run that starts with the number ending at dot shows all its
// rows rather than ending with code 100.
bool shows_excerpt(std::string_view bytes, std::size_t dot);

// Whether the run shows a number cut at its jump: the jump landed after
// the number's first digit.
bool starts_cut(std::string_view bytes, std::size_t jump, const RunStart& start);
