// Rows out of date order: a date column whose dates fall back is either
// panel data (each individual's dates start again) or a table whose rows
// came in another order (a sorted export, a query without ORDER BY). The
// latter are read in date order, each row at its own date.
#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dataio/table_read.h"

namespace {

// Panel data: every fall goes back to the start of the run it ends or to
// a date met before (the next individual starts again), and at least half
// of the rows outside the longest run repeat a date met before (the
// individuals share their dates). Rows that were only shuffled fall
// between dates not met yet, or repeat a date now and then.
bool LooksLikePanel(const std::vector<std::pair<long long, int>>& dated) {
  std::unordered_set<long long> seen;
  std::size_t repeats = 0, run = 0, longestRun = 0;
  long long runStart = dated.front().first, previous = runStart;
  for (const auto& [key, position] : dated) {
    if (key < previous) {
      if (key > runStart && seen.count(key) == 0) return false;
      runStart = key;
      run = 0;
    }
    longestRun = std::max(longestRun, ++run);
    if (!seen.insert(key).second) ++repeats;
    previous = key;
  }
  return repeats > 0 && 2 * repeats >= dated.size() - longestRun;
}

}  // namespace

bool ETableRead::OrderByDates(int first, int last) {
  const DateStatistics& s = stats_;
  if (s.noDateYet || s.descending == 0 || s.AllDescending()) return false;
  std::vector<std::pair<long long, int>> dated;
  std::vector<int> slots;
  for (int p = first; p <= last; ++p) {
    CalendarDate date;
    if (!DateAt(p, date)) continue;
    dated.emplace_back(DateOrderKey(date), p);
    slots.push_back(p);
  }
  if (dated.size() < 2 || LooksLikePanel(dated)) return false;
  // Rows of one date keep their file order; cells that hold no date keep
  // their places.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  orderFirst_ = first;
  order_.resize(static_cast<std::size_t>(last - first + 1));
  for (int p = first; p <= last; ++p) order_[static_cast<std::size_t>(p - first)] = p;
  for (std::size_t i = 0; i < slots.size(); ++i) order_[static_cast<std::size_t>(slots[i] - first)] = dated[i].second;
  return true;
}

int ETableRead::ObservationPosition(int position) const {
  const long long at = static_cast<long long>(position) - orderFirst_;
  if (at < 0 || at >= static_cast<long long>(order_.size())) return position;
  return order_[static_cast<std::size_t>(at)];
}
