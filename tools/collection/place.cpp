#include "collection/place.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "collection/format/collection_format.h"
#include "collection/numbered_joke.h"
#include "collection/runs/jump_counts.h"
#include "collection/runs/jumps.h"
#include "collection/runs/whole_numbers.h"
#include "collection/wrap.h"

namespace {

// What fewer copies must gain in spread to be chosen: a hundredth.
constexpr double WORTHWHILE = 0.99;
// Room kept for moving a number off a jump into its digits.
constexpr std::size_t KEEP_WHOLE_ROOM = 8;

std::size_t digits_of(std::size_t number) {
  return std::to_string(number).size();
}

// The entries of the copies, laid out without padding.
struct Entries {
  std::string bytes;
  std::vector<std::size_t> ends;  // entry i is bytes[ends[i - 1], ends[i])
  std::vector<std::size_t> room;  // blanks its rows can take after its last dot
  std::vector<std::size_t> dot;   // where its last number's "." stands, from its start
  std::vector<std::vector<NumberSpan>> numbers;

  std::string_view entry(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    return std::string_view(bytes).substr(start, ends[i] - start);
  }
};

// Each row from the one with that dot on, up to pad_width columns, the
// empty row after the joke included: blanks there stay after the dot.
std::size_t room_in_rows(std::string_view entry, std::size_t dot, std::size_t pad_width) {
  std::size_t room = 0;
  for (std::size_t at = 0; at < entry.size();) {
    const std::size_t end = entry.find(ROW_END, at);
    if (end > dot) {
      room += pad_width > end - at ? pad_width - (end - at) : 0;
    }
    at = end + ROW_END.size();
  }
  return room;
}

// Whole copies while they fit the jump range; none if one copy does not.
Entries lay_out_copies(const JokeStore& jokes, std::size_t wrap_width) {
  const std::size_t pad_width = wrap_width == 0 ? DEFAULT_WRAP_WIDTH : wrap_width;
  Entries entries;
  for (;;) {
    const std::size_t copy_start = entries.bytes.size();
    const std::size_t first = entries.ends.size();
    for (std::size_t joke = 0; joke < jokes.size(); ++joke) {
      append_numbered(jokes, joke, entries.ends.size() + 1, wrap_width, entries.bytes);
      entries.ends.push_back(entries.bytes.size());
      const std::string_view entry = entries.entry(entries.ends.size() - 1);
      // A jump before the last number finds it (or one before) first: the
      // next number's stretch starts after it.
      entries.numbers.push_back(numbers_in(entry));
      entries.dot.push_back(entries.numbers.back().back().at +
                            entries.numbers.back().back().digits);
      entries.room.push_back(room_in_rows(entry, entries.dot.back(), pad_width));
    }
    if (entries.bytes.size() > JUMP_RANGE) {
      entries.bytes.resize(copy_start);
      entries.ends.resize(first);
      entries.room.resize(first);
      entries.dot.resize(first);
      entries.numbers.resize(first);
      return entries;
    }
  }
}

// One way to place the copies: the first `entries` of those laid out, each
// with its blanks, and how much likelier than the least likely joke the
// likeliest is to come first (infinite if one never does); no entries when
// they do not fit the range.
struct Placement {
  std::size_t entries = 0;
  std::vector<std::size_t> blanks;
  double spread = 0;
};

// How much likelier the likeliest joke is to come first than the least
// likely; infinite if one never does.
double spread_of(const std::vector<std::uint64_t>& caught) {
  const auto [least, most] = std::minmax_element(caught.begin(), caught.end());
  return *least == 0 ? std::numeric_limits<double>::infinity()
                     : static_cast<double>(*most) / static_cast<double>(*least);
}

class Padding {
 public:
  Padding(const Entries& entries, std::size_t jokes)
      : entries_(entries), jokes_(jokes), counts_(count_jumps()), sums_(running_sums(counts_)) {}

  // The most jumps every stretch of the first `count` entries can be given
  // while they still fit the range.
  Placement best_for(std::size_t count) const {
    Placement placement{count, {}, 0};
    std::vector<std::uint64_t> caught;
    std::uint64_t low = 0;
    std::uint64_t high = STARTS_PER_DAY;
    while (low < high) {
      const std::uint64_t middle = (low + high + 1) / 2;
      if (pad(count, middle, placement.blanks, caught) <= JUMP_RANGE) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    // The blanks that keep numbers whole are needed whatever is wanted: so
    // many entries may not fit at all.
    if (pad(count, low, placement.blanks, caught) > JUMP_RANGE) {
      return Placement{};
    }
    placement.spread = spread_of(caught);
    return placement;
  }

 private:
  // The blanks each of the first `count` entries gets so that the next
  // one's stretch catches at least `wanted` jumps where its room allows, and
  // the jumps each joke's stretches catch; the entries' size with them.
  std::size_t pad(std::size_t count, std::uint64_t wanted, std::vector<std::size_t>& blanks,
                  std::vector<std::uint64_t>& caught) const {
    blanks.assign(count, 0);
    caught.assign(jokes_, 0);
    caught[0] = jumps_between(sums_, 0, 0);
    std::size_t size = 0;
    std::size_t stretch = 0;  // where the stretch of the next number starts
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) {
        blanks[i - 1] = blanks_for(stretch, size, entries_.numbers[i], wanted, entries_.room[i - 1],
                                   caught[i % jokes_]);
        size += blanks[i - 1];
      }
      stretch = size + entries_.dot[i] + 1;
      size += entries_.entry(i).size();
    }
    // The first joke's own stretch is the file's start: it gets its due
    // where the copy after these starts.
    blanks[count - 1] = blanks_for(stretch, size, {{0, digits_of(count + 1)}}, wanted,
                                   entries_.room[count - 1], caught[0]);
    return size + blanks[count - 1];
  }

  // Blanks that move the entry starting at `start`, with its numbers, on
  // until the stretch from `first` catches `wanted` jumps, at most `room`;
  // adds what it catches to caught. A jump lands on a number's first digit,
  // never after it: that would show the number cut.
  std::size_t blanks_for(std::size_t first, std::size_t start,
                         const std::vector<NumberSpan>& numbers, std::uint64_t wanted,
                         std::size_t room, std::uint64_t& caught) const {
    std::uint64_t here = jumps_between(sums_, first, start);
    std::size_t blanks = 0;
    // What moving off a jump into the number takes stays free.
    const std::size_t free_room = room > KEEP_WHOLE_ROOM ? room - KEEP_WHOLE_ROOM : 0;
    while (here < wanted) {
      const std::size_t slot = (start + blanks) / OFFSET_STRIDE + 1;
      const std::size_t step = slot * OFFSET_STRIDE - (start + blanks);
      if (slot >= counts_.size() || blanks + step > free_room) {
        break;
      }
      blanks += step;
      here += counts_[slot];
    }
    const std::size_t shift = shift_to_keep_whole(
        start + blanks, numbers,
        [this](std::size_t slot) { return slot < counts_.size() && counts_[slot] > 0; });
    blanks += blanks + shift <= room ? shift : 0;
    caught += jumps_between(sums_, first, start + blanks);
    return blanks;
  }

  const Entries& entries_;
  std::size_t jokes_;
  std::vector<std::uint32_t> counts_;
  std::vector<std::uint64_t> sums_;
};

// The blanks go to the joke's rows from the last up to the one with its
// last dot, then to the empty row after it: a row of blanks alone shows
// as an empty row that is not one.
void append_padded(std::string_view entry, std::size_t dot, std::size_t blanks,
                   std::size_t pad_width, std::string& out) {
  std::vector<std::string_view> rows;
  std::size_t dot_row = 0;
  for (std::size_t at = 0; at < entry.size();) {
    const std::size_t end = entry.find(ROW_END, at);
    dot_row = at <= dot ? rows.size() : dot_row;
    rows.push_back(entry.substr(at, end - at));
    at = end + ROW_END.size();
  }
  std::vector<std::size_t> extra(rows.size(), 0);
  const auto give = [&](std::size_t row) {
    const std::size_t room = pad_width > rows[row].size() ? pad_width - rows[row].size() : 0;
    extra[row] = std::min(room, blanks);
    blanks -= extra[row];
  };
  // From the row before the empty one up to the dot's row, that one included.
  for (std::size_t row = rows.size() - 1; row-- > dot_row && blanks > 0;) {
    give(row);
  }
  give(rows.size() - 1);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    out.append(rows[row]).append(extra[row], ' ').append(ROW_END);
  }
}

}  // namespace

std::size_t place_copies(const JokeStore& jokes, std::size_t wrap_width, std::string& out) {
  const Entries entries = lay_out_copies(jokes, wrap_width);
  if (entries.ends.empty()) {
    return 0;
  }
  // Fewer copies leave more room for blanks: of the counts of copies from
  // all that fit down to one, a quarter fewer each time, the one with the
  // least spread; blanks in place of copies only where they make a
  // difference.
  const Padding padding(entries, jokes.size());
  Placement best;
  for (std::size_t copies = entries.ends.size() / jokes.size();;
       copies = std::min(copies - 1, copies * 3 / 4)) {
    Placement placement = padding.best_for(copies * jokes.size());
    if (placement.entries > 0 &&
        (best.entries == 0 || placement.spread < best.spread * WORTHWHILE)) {
      best = std::move(placement);
    }
    if (copies == 1) {
      break;
    }
  }
  const std::size_t pad_width = wrap_width == 0 ? DEFAULT_WRAP_WIDTH : wrap_width;
  for (std::size_t i = 0; i < best.entries; ++i) {
    append_padded(entries.entry(i), entries.dot[i], best.blanks[i], pad_width, out);
  }
  return best.entries;
}
