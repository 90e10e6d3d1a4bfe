#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How many of the jokes that never come first before the last number any
// run starts with are named by their number.
inline constexpr std::size_t NEVER_FIRST_EXAMPLES = 3;

// What runs of jokes would do with a collection, over every start time of
// the day (STARTS_PER_DAY runs), and what of it would not show well.
struct CollectionCheck {
  std::uint64_t runs = 0;
  std::uint64_t stopped = 0;      // runs that end with code 100
  std::uint64_t inside_joke = 0;  // runs that start at a number in a joke's text
  std::uint64_t cut_number = 0;   // runs that show a number the jump cut short
  std::size_t entries = 0;        // joke numbers
  std::size_t jokes = 0;          // different jokes among them
  std::size_t never_first = 0;    // different jokes no run starts with
  // Of those, the jokes past the last number any run starts with, none of
  // them ever reached, and the number of the first of them.
  std::size_t past_reach = 0;
  std::size_t first_past_reach = 0;
  // The first few numbers of the others: jokes after one too short for a
  // jump to land in, say.
  std::vector<std::size_t> examples;
  std::uint64_t likeliest = 0;       // runs that start with the likeliest joke
  std::uint64_t least_likely = 0;    // and with the least likely one
  std::size_t likeliest_number = 0;  // where one of its copies stands
  std::size_t least_likely_number = 0;
  std::size_t wide_rows = 0;      // rows wider than DEFAULT_WRAP_WIDTH columns
  std::size_t control_bytes = 0;  // bytes a terminal takes as control
};

// A joke number is one that starts a joke when the collection is read (see
// JokeStarts); a number elsewhere is inside a joke. A joke comes first when
// a run starts with its number, whole: a run that shows it under a number
// cut short does not count. Copies of a joke are one joke however their
// rows are broken and padded (see same_letters); each joke is named by the
// number of its first copy. Control bytes are those below 32 but TAB and
// the CR LF pair, and DEL. Bytes of less than 4 GiB; cut_short when they
// stop before the collection's end, its last joke number then left out.
CollectionCheck check_collection(std::string_view bytes, bool cut_short = false);
