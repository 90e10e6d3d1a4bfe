#include "collection/select.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "collection/numbered_joke.h"
#include "collection/runs/jumps.h"

namespace {

// What a kept joke costs of the jump range at least: a stretch wide enough
// to catch a jump, and blanks beside it to move its number whole onto one.
constexpr std::size_t LEAST_COST = OFFSET_STRIDE + 8;
// The part of the jump range the kept jokes may take; the rest is for the
// blanks that give a joke after a short one its share of jumps.
constexpr std::size_t KEPT_SHARE_PERCENT = 98;
constexpr std::size_t BUDGET = JUMP_RANGE / 100 * KEPT_SHARE_PERCENT;

// The fixed order: a Fisher-Yates shuffle drawn from a 64-bit linear
// congruential generator with a fixed start, so that no library's own
// shuffle decides it.
std::vector<std::size_t> shuffled_order(std::size_t count) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::uint64_t state = 0x6A6F6B6573ULL;
  for (std::size_t i = count; i > 1; --i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto pick = static_cast<std::size_t>((state >> 32U) % i);
    std::swap(order[i - 1], order[pick]);
  }
  return order;
}

// What each joke of the order costs of the range, numbered as the widest
// number of one copy would be.
std::vector<std::size_t> costs_of(const JokeStore& jokes, const std::vector<std::size_t>& order,
                                  std::size_t wrap_width) {
  std::vector<std::size_t> costs;
  costs.reserve(order.size());
  std::string entry;
  for (const std::size_t joke : order) {
    entry.clear();
    append_numbered(jokes, joke, jokes.size(), wrap_width, entry);
    costs.push_back(std::max(entry.size(), LEAST_COST));
  }
  return costs;
}

// Whether every run of `count` jokes of the order, round it, fits the budget.
bool every_part_fits(const std::vector<std::size_t>& costs, std::size_t count) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += costs[i];
  }
  for (std::size_t first = 0; first < costs.size(); ++first) {
    if (sum > BUDGET) {
      return false;
    }
    sum += costs[(first + count) % costs.size()];
    sum -= costs[first];
  }
  return true;
}

// The most jokes every part can hold; at least one.
std::size_t part_size(const std::vector<std::size_t>& costs) {
  std::size_t low = 1;
  std::size_t high = costs.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (every_part_fits(costs, middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

Selection select_jokes(const JokeStore& jokes, std::uint64_t number, std::size_t wrap_width) {
  Selection selection;
  const std::size_t count = jokes.size();
  if (count == 0) {
    return selection;
  }
  const std::vector<std::size_t> order = shuffled_order(count);
  const std::vector<std::size_t> costs = costs_of(jokes, order, wrap_width);
  const std::size_t part = std::accumulate(costs.begin(), costs.end(), std::size_t{0}) <= BUDGET
                               ? count
                               : part_size(costs);
  selection.turn = (count + part - 1) / part;
  const std::size_t first = static_cast<std::size_t>(number % count) * part % count;
  selection.from.reserve(part);
  for (std::size_t i = 0; i < part; ++i) {
    selection.from.push_back(order[(first + i) % count]);
  }
  std::sort(selection.from.begin(), selection.from.end());
  for (const std::size_t joke : selection.from) {
    selection.kept.add(jokes.lines(joke));
  }
  return selection;
}
