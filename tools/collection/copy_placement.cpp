#include "collection/copy_placement.h"

#include <string_view>
#include <vector>

#include "collection/collection_builder.h"
#include "collection/jump_counts.h"
#include "collection/line_wrapper.h"
#include "collection/numbered_joke.h"

namespace {

constexpr std::string_view ROW_END = "\r\n";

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

class Padding {
 public:
  explicit Padding(const Entries& entries)
      : entries_(entries), counts_(count_jumps()), sums_(running_sums(counts_)) {}

  // The blanks each entry gets so that the next one's stretch catches at
  // least `wanted` jumps where its room allows; the copies' size with them.
  std::size_t pad(std::uint64_t wanted, std::vector<std::size_t>& blanks) const {
    blanks.assign(entries_.ends.size(), 0);
    std::size_t size = 0;
    std::size_t stretch = 0;  // where the stretch of the next number starts
    for (std::size_t i = 0; i < entries_.ends.size(); ++i) {
      const std::size_t digits = digits_of(i + 1);
      if (i > 0) {
        blanks[i - 1] = blanks_for(stretch, size + digits - 1, wanted, entries_.room[i - 1]);
        size += blanks[i - 1];
      }
      stretch = size + entries_.dot[i] + 1;
      size += entries_.entry(i).size();
    }
    // The first joke's own stretch is the file's start: it gets its due
    // where the copy after these starts.
    const std::size_t last = entries_.ends.size() - 1;
    blanks[last] = blanks_for(stretch, size + digits_of(last + 2) - 1, wanted, entries_.room[last]);
    return size + blanks[last];
  }

 private:
  // Blanks that move the number ending at `last` on until the stretch from
  // `first` catches `wanted` jumps, at most `room`.
  std::size_t blanks_for(std::size_t first, std::size_t last, std::uint64_t wanted,
                         std::size_t room) const {
    std::uint64_t caught = jumps_between(sums_, first, last);
    std::size_t blanks = 0;
    while (caught < wanted) {
      const std::size_t slot = last / OFFSET_STRIDE + 1;
      const std::size_t step = slot * OFFSET_STRIDE - last;
      if (slot >= counts_.size() || blanks + step > room) {
        break;
      }
      blanks += step;
      last += step;
      caught += counts_[slot];
    }
    return blanks;
  }

  const Entries& entries_;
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
  // The most jumps every stretch can be given while the copies still fit
  // the range.
  const Padding padding(entries);
  std::vector<std::size_t> blanks;
  std::uint64_t low = 0;
  std::uint64_t high = STARTS_PER_DAY;
  while (low < high) {
    const std::uint64_t middle = (low + high + 1) / 2;
    if (padding.pad(middle, blanks) <= JUMP_RANGE) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  padding.pad(low, blanks);
  const std::size_t pad_width = wrap_width == 0 ? DEFAULT_WRAP_WIDTH : wrap_width;
  for (std::size_t i = 0; i < entries.ends.size(); ++i) {
    append_padded(entries.entry(i), blanks[i], pad_width, out);
  }
  return entries.ends.size();
}
