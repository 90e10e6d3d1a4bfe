#include "collection/copy_placement.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "collection/collection_builder.h"
#include "collection/jump_counts.h"
#include "collection/line_wrapper.h"
#include "collection/numbered_joke.h"

namespace {

constexpr std::string_view ROW_END = "\r\n";
// What fewer copies must gain in spread to be chosen: a hundredth.
constexpr double WORTHWHILE = 0.99;

std::size_t digits_of(std::size_t number) {
  return std::to_string(number).size();
}

// The entries of the copies, laid out without padding.
struct Entries {
  std::string bytes;
  std::vector<std::size_t> ends;  // entry i is bytes[ends[i - 1], ends[i])
  std::vector<std::size_t> room;  // blanks its rows can take after its last dot
  std::vector<std::size_t> dot;   // where its last number and "." ends, from its start

  std::string_view entry(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    return std::string_view(bytes).substr(start, ends[i] - start);
  }
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where the entry's last run of digits and "." ends (its own number's, or
// one in its text, which a jump before it finds first): the next number's
// stretch starts after it.
std::size_t last_dot(std::string_view entry) {
  std::size_t dot = entry.find('.');
  for (std::size_t at = dot; at != std::string_view::npos; at = entry.find('.', at + 1)) {
    if (at > 0 && is_digit(entry[at - 1])) {
      dot = at;
    }
  }
  return dot;
}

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
      entries.dot.push_back(last_dot(entry));
      entries.room.push_back(room_in_rows(entry, entries.dot.back(), pad_width));
    }
    if (entries.bytes.size() > JUMP_RANGE) {
      entries.bytes.resize(copy_start);
      entries.ends.resize(first);
      entries.room.resize(first);
      entries.dot.resize(first);
      return entries;
    }
  }
}

// One way to place the copies: the first `entries` of those laid out, each
// with its blanks, and how much likelier than the least likely joke the
// likeliest is to come first (infinite if one never does).
struct Placement {
  std::size_t entries = 0;
  std::vector<std::size_t> blanks;
  double spread = 0;
};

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
    pad(count, low, placement.blanks, caught);
    const auto [least, most] = std::minmax_element(caught.begin(), caught.end());
    placement.spread = *least == 0 ? std::numeric_limits<double>::infinity()
                                   : static_cast<double>(*most) / static_cast<double>(*least);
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
    caught[0] = jumps_between(sums_, 0, digits_of(1) - 1);
    std::size_t size = 0;
    std::size_t stretch = 0;  // where the stretch of the next number starts
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) {
        blanks[i - 1] = blanks_for(stretch, size + digits_of(i + 1) - 1, wanted,
                                   entries_.room[i - 1], caught[i % jokes_]);
        size += blanks[i - 1];
      }
      stretch = size + entries_.dot[i] + 1;
      size += entries_.entry(i).size();
    }
    // The first joke's own stretch is the file's start: it gets its due
    // where the copy after these starts.
    blanks[count - 1] = blanks_for(stretch, size + digits_of(count + 1) - 1, wanted,
                                   entries_.room[count - 1], caught[0]);
    return size + blanks[count - 1];
  }

  // Blanks that move the number ending at `last` on until the stretch from
  // `first` catches `wanted` jumps, at most `room`; adds what it catches to
  // caught.
  std::size_t blanks_for(std::size_t first, std::size_t last, std::uint64_t wanted,
                         std::size_t room, std::uint64_t& caught) const {
    std::uint64_t here = jumps_between(sums_, first, last);
    std::size_t blanks = 0;
    while (here < wanted) {
      const std::size_t slot = last / OFFSET_STRIDE + 1;
      const std::size_t step = slot * OFFSET_STRIDE - last;
      if (slot >= counts_.size() || blanks + step > room) {
        break;
      }
      blanks += step;
      last += step;
      here += counts_[slot];
    }
    caught += here;
    return blanks;
  }

  const Entries& entries_;
  std::size_t jokes_;
  std::vector<std::uint32_t> counts_;
  std::vector<std::uint64_t> sums_;
};

// The blanks go to the empty row after the joke first, then to its rows
// from the last up.
void append_padded(std::string_view entry, std::size_t blanks, std::size_t pad_width,
                   std::string& out) {
  std::vector<std::string_view> rows;
  for (std::size_t at = 0; at < entry.size();) {
    const std::size_t end = entry.find(ROW_END, at);
    rows.push_back(entry.substr(at, end - at));
    at = end + ROW_END.size();
  }
  std::vector<std::size_t> extra(rows.size(), 0);
  for (std::size_t row = rows.size(); row-- > 0 && blanks > 0;) {
    const std::size_t room = pad_width > rows[row].size() ? pad_width - rows[row].size() : 0;
    extra[row] = std::min(room, blanks);
    blanks -= extra[row];
  }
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
    if (best.entries == 0 || placement.spread < best.spread * WORTHWHILE) {
      best = std::move(placement);
    }
    if (copies == 1) {
      break;
    }
  }
  const std::size_t pad_width = wrap_width == 0 ? DEFAULT_WRAP_WIDTH : wrap_width;
  for (std::size_t i = 0; i < best.entries; ++i) {
    append_padded(entries.entry(i), best.blanks[i], pad_width, out);
  }
  return best.entries;
}
