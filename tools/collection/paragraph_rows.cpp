#include "collection/paragraph_rows.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "collection/format/collection_format.h"
#include "collection/text_bytes.h"

namespace {

// A place where a row may start: a break of the text, a cut inside a word
// wider than a row, or the text's end.
struct RowStart {
  std::size_t at = 0;
  std::size_t end_before = 0;  // where the row ending here ends, its blanks left out
  bool blank_before = false;   // a blank since the start before this one
  bool blank_in_row = false;   // the same, before end_before
};

// What a way of setting the paragraph up to a row start costs, compared in
// this order.
struct Cost {
  std::size_t one_word_rows = 0;
  std::uint64_t raggedness = 0;
  std::size_t rows = 0;

  bool operator<(const Cost& other) const {
    return std::tie(one_word_rows, raggedness, rows) <
           std::tie(other.one_word_rows, other.raggedness, other.rows);
  }
};

// The row starts of text, in order, its start first and its end last. A
// word wider than its row's room is cut where the room ends, row after row.
std::vector<RowStart> row_starts(std::string_view text, std::string_view breaks,
                                 std::size_t first_room, std::size_t room) {
  std::vector<RowStart> starts{RowStart{}};
  // A speaker's dash is no word: "- Вазелин..." is a row of one.
  std::size_t dash_end = 0;
  if (text.starts_with('-')) {
    dash_end = 1;
    while (dash_end < text.size() && is_blank(text[dash_end])) {
      ++dash_end;
    }
  }
  std::size_t solid_end = !text.empty() && !is_blank(text[0]) ? 1 : 0;
  bool blank = false;
  bool blank_in_row = false;
  for (std::size_t at = 1; at <= text.size(); ++at) {
    const std::size_t row_start = starts.back().at;
    const std::size_t row_room = row_start == 0 ? first_room : room;
    const bool end = at == text.size();
    const bool cut = !end && !is_blank(text[at]) && at - row_start >= row_room;
    // No row ends with only the blanks a line starts with.
    if (end || (breaks[at] != '\0' && solid_end > 0) || cut) {
      starts.push_back({at, solid_end, blank, blank_in_row});
      blank = false;
      blank_in_row = false;
    }
    if (end) {
      break;
    }
    if (is_blank(text[at])) {
      blank = at >= dash_end;
    } else {
      blank_in_row = blank;
      solid_end = at + 1;
    }
  }
  return starts;
}

// Where the first word of text ends, its blanks left out; looked for no
// farther than a row's room past the start, so that a line without breaks
// (megabytes of one word) costs a row, not the rest of the line.
std::size_t first_word_end(std::string_view text, std::string_view breaks, std::size_t room) {
  std::size_t end = 1;
  while (end < text.size() && end <= room && breaks[end] == '\0') {
    ++end;
  }
  while (end > 1 && is_blank(text[end - 1])) {
    --end;
  }
  return end;
}

// The row starts, by their place in starts, at which the best way to set the
// paragraph starts a row, in order, its end included and its start not. Only
// the starts within a row's room are looked at from each one.
std::vector<std::size_t> best_breaks(const std::vector<RowStart>& starts, std::size_t first_room,
                                     std::size_t room) {
  // Every start is reached from the one before: a row holds at least the
  // words up to the next.
  std::vector<Cost> best(starts.size(), Cost{std::numeric_limits<std::size_t>::max(), 0, 0});
  std::vector<std::size_t> from(starts.size(), 0);
  best[0] = Cost{};
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const std::size_t row_room = i == 0 ? first_room : room;
    bool blank_inside = false;  // a blank between two words of the row
    for (std::size_t j = i + 1; j < starts.size(); ++j) {
      blank_inside = blank_inside || starts[j].blank_in_row;
      const std::size_t end = starts[j].end_before;
      if (end > starts[i].at + row_room) {
        break;
      }
      Cost cost = best[i];
      cost.one_word_rows += blank_inside ? 0 : 1;
      const std::uint64_t left = starts[i].at + row_room - end;
      cost.raggedness += j + 1 == starts.size() ? 0 : left * left;
      ++cost.rows;
      if (cost < best[j]) {
        best[j] = cost;
        from[j] = i;
      }
      blank_inside = blank_inside || starts[j].blank_before;
    }
  }
  std::vector<std::size_t> breaks;
  for (std::size_t j = starts.size() - 1; j > 0; j = from[j]) {
    breaks.push_back(j);
  }
  return {breaks.rbegin(), breaks.rend()};
}

}  // namespace

void set_paragraph(std::string_view text, const RowShape& shape, std::string& breaks,
                   std::string& out) {
  const std::size_t room = shape.width - shape.indent.size();
  std::size_t first_room = shape.width - shape.first_used;
  // Blanks a paragraph starts with leave at least half its first row to
  // its words: a word never goes after a row of blanks alone.
  const std::size_t blanks = std::min(text.find_first_not_of(BLANKS), text.size());
  const std::size_t dropped = blanks - std::min(blanks, first_room / 2);
  text.remove_prefix(dropped);
  breaks.erase(0, dropped);
  if (!breaks.empty()) {
    breaks[0] = '\0';  // the paragraph's start is no break
  }
  std::string_view first_prefix;  // the number is out already
  // A first word too wide for the room after the number but not for a row
  // starts on the next row.
  if (const std::size_t word = first_word_end(text, breaks, room);
      shape.first_used > 0 && word > first_room && word <= room) {
    out += ROW_END;
    first_prefix = shape.indent;
    first_room = room;
  }
  const std::vector<RowStart> starts = row_starts(text, breaks, first_room, room);
  std::size_t row = 0;
  for (const std::size_t next : best_breaks(starts, first_room, room)) {
    out.append(row == 0 ? first_prefix : shape.indent);
    out.append(text.substr(starts[row].at, starts[next].end_before - starts[row].at));
    out += ROW_END;
    row = next;
  }
}
