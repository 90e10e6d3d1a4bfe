#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/wrap.h"

inline constexpr const char* DEFAULT_OUTPUT = "anech.txt";

struct Options {
  std::string output = DEFAULT_OUTPUT;  // "-": standard output
  std::size_t repeat_to_size = 0;       // 0: each joke once
  bool size_is_limit = false;           // --size: never more than repeat_to_size
  std::optional<std::uint64_t> select;  // --select: the number that picks the jokes kept
  std::size_t wrap_width = DEFAULT_WRAP_WIDTH;
  std::string from;  // the inputs' character set (--from); empty: UTF-8
  bool force = false;
  bool quiet = false;
  bool check = false;               // --check: report on the one input, a collection
  std::vector<std::string> inputs;  // "-": standard input
};

// Reads the command line into options. Returns -1 to go on, or the exit
// status to end with: after --help or --version, or wrong usage (named on
// standard error).
int parse_options(int argc, char** argv, Options& options);
