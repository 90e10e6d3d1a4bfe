#include "collection/check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "collection/format/joke_starts.h"
#include "collection/letter_index.h"
#include "collection/runs/collection_runs.h"
#include "collection/runs/jump_counts.h"
#include "collection/text_bytes.h"
#include "collection/wrap.h"
#include "platform/control_bytes.h"

namespace {

// A joke number of the collection. Positions in 32 bits: a collection
// checked is at most the 64 MiB --check reads, or one the tool made from as
// much input; twelve bytes a joke number are about what its shortest entry
// takes itself.
struct Entry {
  std::uint32_t start;  // where its number starts
  std::uint32_t dot;    // where its number's "." stands
  std::uint32_t joke;   // which different joke
};

// Calls take(row start, row end, number length) for every row, in order.
template <typename Take>
void for_each_row(std::string_view bytes, const Take& take) {
  JokeStarts starts;
  for (std::size_t at = 0; at < bytes.size();) {
    const TextRow row = row_at(bytes, at);
    take(at, row.end, starts.next_row(bytes.substr(at, row.end - at)));
    at = row.next;
  }
}

// The joke numbers, each with the joke it begins; counts the rows too wide
// on the way, so that no row is kept. Counted first, the entries take no
// more room than they need.
std::vector<Entry> find_entries(std::string_view bytes, bool cut_short, CollectionCheck& check) {
  std::size_t count = 0;
  for_each_row(bytes,
               [&](std::size_t, std::size_t, std::size_t length) { count += length > 0 ? 1 : 0; });
  std::vector<Entry> entries;
  entries.reserve(count);
  for_each_row(bytes, [&](std::size_t start, std::size_t end, std::size_t length) {
    check.wide_rows += end - start > DEFAULT_WRAP_WIDTH ? 1 : 0;
    if (length > 0) {
      const std::size_t dot = bytes.find('.', start);
      entries.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(dot), 0});
    }
  });
  // Bytes cut short end inside their last joke: a part of its text would
  // pass for a joke of its own that never comes first.
  std::size_t text_end = bytes.size();
  if (cut_short && !entries.empty()) {
    text_end = entries.back().start;
    entries.pop_back();
  }
  // A joke's text runs from after its dot to the next joke's number.
  const auto text_of = [&](std::uint32_t entry) {
    const std::size_t end = entry + 1 < entries.size() ? entries[entry + 1].start : text_end;
    return bytes.substr(entries[entry].dot + 1, end - entries[entry].dot - 1);
  };
  LetterIndex index;
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const std::uint32_t first = index.find_or_add(text_of(i), i, text_of);
    entries[i].joke = first == i ? static_cast<std::uint32_t>(check.jokes++) : entries[first].joke;
  }
  return entries;
}

std::size_t count_controls(std::string_view bytes) {
  std::size_t controls = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool pair = (byte == CR && i + 1 < bytes.size() && bytes[i + 1] == LF) ||
                      (byte == LF && i > 0 && bytes[i - 1] == CR);
    if ((byte < 0x20 && byte != '\t' && !pair) || byte == 0x7F) {
      ++controls;
    }
  }
  return controls;
}

// The number as written, its first 18 digits at most.
std::size_t number_at(std::string_view bytes, const Entry& entry) {
  const std::size_t digits = std::min<std::size_t>(entry.dot - entry.start, 18);
  return std::stoull(std::string(bytes.substr(entry.start, digits)));
}

// The jokes that never come first, by where their first copy stands: past
// the last number a run starts with, or before it.
void name_never_first(std::string_view bytes, const std::vector<Entry>& entries,
                      const std::vector<std::uint64_t>& runs_of_joke, std::size_t last_start,
                      CollectionCheck& check) {
  std::vector<bool> seen(runs_of_joke.size(), false);
  for (const Entry& entry : entries) {
    if (seen[entry.joke]) {
      continue;
    }
    seen[entry.joke] = true;
    if (runs_of_joke[entry.joke] > 0) {
      continue;
    }
    if (entry.dot > last_start) {
      if (check.past_reach == 0) {
        check.first_past_reach = number_at(bytes, entry);
      }
      ++check.past_reach;
    } else if (check.examples.size() < NEVER_FIRST_EXAMPLES) {
      check.examples.push_back(number_at(bytes, entry));
    }
  }
}

}  // namespace

CollectionCheck check_collection(std::string_view bytes, bool cut_short) {
  CollectionCheck check;
  check.control_bytes = count_controls(bytes);
  const std::vector<Entry> entries = find_entries(bytes, cut_short, check);
  check.entries = entries.size();
  std::vector<std::uint64_t> runs_of_joke(check.jokes, 0);
  const std::vector<std::uint32_t> counts = count_jumps();
  std::optional<RunStart> start;
  bool shows = false;
  bool exhausted = false;     // an earlier offset read to the end: so does every later one
  bool rows_run_out = false;  // a number had too few rows after it: so has every later one
  std::size_t last_start = std::string_view::npos;  // the dot of the last number runs show
  for (std::size_t slot = 0; slot < counts.size(); ++slot) {
    const std::size_t offset = slot * OFFSET_STRIDE;
    check.runs += counts[slot];
    if (counts[slot] == 0) {
      continue;
    }
    // Between an earlier offset and the dot it found lies no other: every
    // offset before that dot finds it too, cut where the offset is past the
    // number's first digit.
    if (!exhausted && (!start || start->dot <= offset)) {
      start = run_start(bytes, offset);
      exhausted = !start;
      shows = start && !rows_run_out && shows_excerpt(bytes, start->dot);
      rows_run_out = start && !shows;
    }
    if (!start || !shows) {
      check.stopped += counts[slot];
      continue;
    }
    const RunStart here{std::max(start->number, offset), start->dot};
    last_start = here.dot;
    const bool cut = starts_cut(bytes, offset, here);
    check.cut_number += cut ? counts[slot] : 0;
    const auto entry = std::lower_bound(entries.begin(), entries.end(), here.dot,
                                        [](const Entry& e, std::size_t at) { return e.dot < at; });
    if (entry == entries.end() || entry->dot != here.dot) {
      check.inside_joke += counts[slot];
      continue;
    }
    // A joke shown under a number cut short does not come first: the run
    // starts with a number that is not its own.
    runs_of_joke[entry->joke] += cut ? 0 : counts[slot];
  }
  if (check.jokes == 0) {
    return check;
  }
  const auto [least, most] = std::minmax_element(runs_of_joke.begin(), runs_of_joke.end());
  check.likeliest = *most;
  check.least_likely = *least;
  check.never_first =
      static_cast<std::size_t>(std::count(runs_of_joke.begin(), runs_of_joke.end(), 0));
  const auto number_of = [&](std::size_t joke) {
    return number_at(bytes, *std::find_if(entries.begin(), entries.end(),
                                          [joke](const Entry& e) { return e.joke == joke; }));
  };
  check.likeliest_number = number_of(static_cast<std::size_t>(most - runs_of_joke.begin()));
  check.least_likely_number = number_of(static_cast<std::size_t>(least - runs_of_joke.begin()));
  // With no run showing a joke, none is first, and there is nothing to tell
  // them apart by.
  if (last_start != std::string_view::npos) {
    name_never_first(bytes, entries, runs_of_joke, last_start, check);
  }
  return check;
}
