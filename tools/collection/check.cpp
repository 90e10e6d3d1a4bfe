#include "collection/check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "collection/collection_runs.h"
#include "collection/joke_letters.h"
#include "collection/jump_counts.h"
#include "collection/numbered_joke.h"
#include "collection/text_bytes.h"
#include "collection/wrap.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

struct Entry {
  std::size_t start;   // where its number starts
  std::size_t dot;     // where its number's "." stands
  std::size_t number;  // as written
  std::size_t joke;    // which different joke
};

// The joke as it is told from another (see JokeLetters): the same joke
// wrapped after a wider number, or padded, is the same.
std::string letters_of(std::string_view text) {
  std::string letters;
  JokeLetters letters_in(text);
  for (int c = letters_in.next(); c >= 0; c = letters_in.next()) {
    letters += static_cast<char>(c);
  }
  return letters;
}

struct Row {
  std::size_t start;
  std::size_t end;  // before its CR LF or LF
};

std::vector<Row> rows_of(std::string_view bytes) {
  std::vector<Row> rows;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = std::min(bytes.find(LF, at), bytes.size());
    const std::size_t next = end + 1;
    if (end > at && bytes[end - 1] == CR) {
      --end;
    }
    rows.push_back({at, end});
    at = next;
  }
  return rows;
}

std::string_view text_of(std::string_view bytes, const Row& row) {
  return bytes.substr(row.start, row.end - row.start);
}

// The joke numbers, each with the joke it begins.
std::vector<Entry> find_entries(std::string_view bytes, const std::vector<Row>& rows,
                                std::size_t& jokes) {
  std::vector<Entry> entries;
  std::vector<std::size_t> text_starts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (i > 0 && !is_blank_line(text_of(bytes, rows[i - 1]))) {
      continue;
    }
    if (number_length(text_of(bytes, row)) == 0) {
      continue;
    }
    const std::size_t at = bytes.find('.', row.start);
    const std::string digits(bytes.substr(row.start, std::min<std::size_t>(at - row.start, 18)));
    entries.push_back({row.start, at, std::stoull(digits), 0});
    text_starts.push_back(at + 1);
  }
  std::unordered_map<std::string, std::size_t> known;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t end = i + 1 < entries.size() ? entries[i + 1].start : bytes.size();
    const std::string letters = letters_of(bytes.substr(text_starts[i], end - text_starts[i]));
    entries[i].joke = known.emplace(letters, known.size()).first->second;
  }
  jokes = known.size();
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

}  // namespace

CollectionCheck check_collection(std::string_view bytes) {
  CollectionCheck check;
  const std::vector<Row> rows = rows_of(bytes);
  for (const Row& row : rows) {
    check.wide_rows += row.end - row.start > DEFAULT_WRAP_WIDTH ? 1 : 0;
  }
  check.control_bytes = count_controls(bytes);
  const std::vector<Entry> entries = find_entries(bytes, rows, check.jokes);
  check.entries = entries.size();
  std::vector<std::uint64_t> runs_of_joke(check.jokes, 0);
  const std::vector<std::uint32_t> counts = count_jumps();
  std::optional<RunStart> start;
  bool shows = false;
  bool exhausted = false;     // an earlier offset read to the end: so does every later one
  bool rows_run_out = false;  // a number had too few rows after it: so has every later one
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
    check.cut_number += starts_cut(bytes, offset, here) ? counts[slot] : 0;
    const auto entry = std::lower_bound(entries.begin(), entries.end(), here.dot,
                                        [](const Entry& e, std::size_t at) { return e.dot < at; });
    if (entry == entries.end() || entry->dot != here.dot) {
      check.inside_joke += counts[slot];
      continue;
    }
    runs_of_joke[entry->joke] += counts[slot];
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
    return std::find_if(entries.begin(), entries.end(),
                        [joke](const Entry& e) { return e.joke == joke; })
        ->number;
  };
  check.likeliest_number = number_of(static_cast<std::size_t>(most - runs_of_joke.begin()));
  check.least_likely_number = number_of(static_cast<std::size_t>(least - runs_of_joke.begin()));
  return check;
}
