#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What runs of jokes would do with a collection, over every start time of
// the day (STARTS_PER_DAY runs), and what of it would not show well.
struct CollectionCheck {
  std::uint64_t runs = 0;
  std::uint64_t stopped = 0;         // runs that end with code 100
  std::uint64_t inside_joke = 0;     // runs that start at a number in a joke's text
  std::uint64_t cut_number = 0;      // runs that show a number the jump cut short
  std::size_t entries = 0;           // joke numbers
  std::size_t jokes = 0;             // different jokes among them
  std::size_t never_first = 0;       // different jokes no run starts with
  std::uint64_t likeliest = 0;       // runs that start with the likeliest joke
  std::uint64_t least_likely = 0;    // and with the least likely one
  std::size_t likeliest_number = 0;  // where one of its copies stands
  std::size_t least_likely_number = 0;
  std::size_t wide_rows = 0;      // rows wider than DEFAULT_WRAP_WIDTH columns
  std::size_t control_bytes = 0;  // bytes a terminal takes as control
};

// A joke number is one that starts a joke when the collection is read (see
// number_length), at the start of the first row or of a row after a blank
// one; a number elsewhere is inside a joke. Copies of a joke are one joke however their
// rows are broken and padded. Control bytes are those below 32 but TAB and the CR LF
// pair, and DEL.
CollectionCheck check_collection(std::string_view bytes);
