#include "language/values/regressor_list.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kElementOrArrayForm = 8;

// A fault of the list: raised, or (quiet) only answered.
struct ListFault {
  bool quiet = false;
  bool found = false;
  template <class... A>
  void operator()(int number, const A&... a) {
    if (!quiet) RaiseError(number, a...);
    found = true;
  }
};

bool CheckedSeries(std::int32_t number, ListFault& fault) {
  // The pseudo-series of moving-average and GARCH-variance terms have
  // reserved numbers of their own.
  if (number == kMovingAverageSeries || number == kGarchVarianceSeries) return true;
  const std::int32_t count = SeriesTableCount();
  if (number < 0 || (number < count && !SeriesByNumber(number))) fault(504, number);
  else if (number >= count) fault(503, number, count - 1);
  return !fault.found;
}

// Lists may always name this many lags: equations and instrument lists
// are often set up before the data they will use are read.
constexpr std::int32_t kLagsAlwaysAllowed = 1000;

// No entry can have more lags of one series than the data have entries.
bool LagCountUsable(std::int64_t count, ListFault& fault) {
  const std::int32_t limit = std::max(DataEntryCount(), kLagsAlwaysAllowed);
  if (count > limit)
    fault(1501, "number of lags", static_cast<long>(std::min<std::int64_t>(count, INT32_MAX)), 1L,
          static_cast<long>(limit));
  return !fault.found;
}

// Walks the grammar: each (series number outside braces, or lag inside)
// item reaches `add`, ranges expanded in increasing order.
// False at the first fault (raised unless the fault is quiet).
template <class Add>
bool WalkList(const std::int32_t* tokens, std::int32_t n, bool check, Add add, ListFault& fault) {
  enum { kOutside, kAfterSeries, kInside } state = kOutside;
  bool pendingTo = false;
  std::int32_t last = 0;
  std::int32_t series = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t t = tokens[i];
    if (t == regtoken::kOpenBrace) {
      if (pendingTo) { fault(508); return false; }
      if (state != kAfterSeries) { fault(128, "{"); return false; }
      state = kInside;
      add(series, 0, -1);  // takes back the series' own term
      continue;
    }
    if (t == regtoken::kCloseBrace) {
      if (pendingTo) { fault(508); return false; }
      if (state != kInside) { fault(128, "}"); return false; }
      state = kOutside;
      continue;
    }
    if (t == regtoken::kTo) {
      if (i == 0 || tokens[i - 1] <= regtoken::kOpenBrace) { fault(508); return false; }
      pendingTo = true;
      continue;
    }
    if (pendingTo) {
      // The first end was counted on its own: it is taken back and the
      // range gives every value in increasing order (1 TO 0 gives none).
      pendingTo = false;
      const std::int32_t from = last;
      last = t;
      add(state == kInside ? series : from, state == kInside ? from : 0, -1);
      if (from == 1 && t == 0) continue;
      const std::int64_t low = std::min(from, t), high = std::max(from, t);
      // Lags beyond what the data can use are refused before they are
      // counted out one by one.
      if (check && state == kInside && !LagCountUsable(high - low + 1, fault)) return false;
      for (std::int64_t v = low; v <= high; ++v) {
        const auto value = static_cast<std::int32_t>(v);
        if (state == kInside) {
          add(series, value, 1);
        } else {
          if (check && !CheckedSeries(value, fault)) return false;
          series = value;
          add(value, 0, 1);
        }
      }
      continue;
    }
    last = t;
    if (state == kInside) {
      add(series, t, 1);
    } else {
      if (check && !CheckedSeries(t, fault)) return false;
      series = t;
      state = kAfterSeries;
      add(series, 0, 1);
    }
  }
  if (pendingTo) { fault(508); return false; }
  if (state == kInside) { fault(129); return false; }
  return true;
}

}  // namespace

std::int32_t CountRegressorList(const std::int32_t* tokens, std::int32_t n) {
  std::int64_t count = 0;
  ListFault raise;
  WalkList(tokens, n, true, [&](std::int32_t, std::int32_t, int sign) { count += sign; }, raise);
  if (count > INT32_MAX) RaiseError(1562, static_cast<double>(count), 1.0);
  return static_cast<std::int32_t>(count);
}

void CheckLagCount(std::int64_t count) {
  ListFault raise;
  LagCountUsable(count, raise);
}

bool RegressorListValid(const std::int32_t* tokens, std::int32_t n) {
  ListFault fault;
  fault.quiet = true;
  return WalkList(tokens, n, true, [](std::int32_t, std::int32_t, int) {}, fault);
}

void ExpandRegressorList(const std::int32_t* tokens, std::int32_t n, RegressorTerm* out) {
  std::vector<RegressorTerm> terms;
  ListFault raise;
  WalkList(tokens, n, false, [&](std::int32_t series, std::int32_t lag, int sign) {
    if (sign > 0) {
      terms.push_back({SeriesByNumber(series), lag});
    } else {
      // Taken back: the latest term of that series at that lag.
      SERIES* s = SeriesByNumber(series);
      for (auto it = terms.rbegin(); it != terms.rend(); ++it)
        if (it->variable == s && it->lag == lag) {
          terms.erase(std::next(it).base());
          break;
        }
    }
  }, raise);
  for (std::size_t i = 0; i < terms.size(); ++i) out[i] = terms[i];
}

RegressorTerm* ReadRegressorCard(std::int32_t& count, std::int32_t limit) {
  const int itemType = CurrentTypeTable().FindOrAddKey(typekind::kReference, kElementOrArrayForm, typeid_::kInteger);
  std::int32_t n = 0;
  const auto* tokens = static_cast<const std::int32_t*>(ReadSupplementaryCard(limit > 0 ? limit : 0, n, itemType, true));
  count = CountRegressorList(tokens, n);
  auto* terms = static_cast<RegressorTerm*>(MemAllocTemp(static_cast<std::size_t>(count) + 1, sizeof(RegressorTerm)));
  ExpandRegressorList(tokens, n, terms);
  return terms;
}
