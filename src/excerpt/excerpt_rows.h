#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/control_bytes.h"

// The byte whose count makes the excerpt's rows.
inline constexpr std::uint8_t EXCERPT_ROW_END = CR;
// The excerpt ends with the CR that brings the count of CR bytes shown to this.
inline constexpr std::int16_t EXCERPT_CR_LIMIT = 20;

// How many of bytes, which follow what the excerpt has shown so far (lines:
// its CR bytes, counted on here), the excerpt still shows: all of them, or
// up to and including the CR that brings lines to EXCERPT_CR_LIMIT.
std::size_t excerpt_bytes(std::span<const std::uint8_t> bytes, std::int16_t& lines);
