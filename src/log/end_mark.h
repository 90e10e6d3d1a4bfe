#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// How far back from its end the log is searched for a Ctrl-Z end mark.
inline constexpr std::size_t END_MARK_WINDOW = 128;
inline constexpr std::uint8_t END_MARK = 26;

// Given the log's length and its last bytes (at most END_MARK_WINDOW of them),
// returns the length to cut the log to, or nothing when no end mark is there.
std::optional<std::uint64_t> end_mark_cut(std::uint64_t file_size, const std::uint8_t* tail,
                                          std::size_t tail_size);
