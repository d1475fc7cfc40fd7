/*
 * Walks the live series in slot order with one shared cursor and builds the look-ups by position
 * and by pattern on that walk. StartSeriesIteration places the cursor and NextSeries moves it on.
 * FirstUserSeries and SeriesNumbersMatching start walks of their own, so calling them inside
 * another walk loses its place.
 */
#include "language/values/series_walk.h"

#include "core/messages/errors.h"
#include "core/text/wildcard.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

std::int32_t cursor = 0;

bool Live(const SERIES* s) { return s && !s->deleted; }

// Null (after warning 501) when there is no table.
bool TableReady() {
  if (SeriesTableCount() > 0) return true;
  ReportWarning(501);
  return false;
}

// The series in slot n, null for an empty slot; no range checks.
SERIES* Slot(std::int32_t n) { return n < SeriesTableCount() ? SeriesByNumber(n) : nullptr; }

}  // namespace

SERIES* StartSeriesIteration(std::int32_t slot) {
  if (!TableReady()) return nullptr;
  cursor = slot;
  for (; cursor < SeriesTableCount(); ++cursor)
    if (SERIES* s = Slot(cursor); Live(s)) return s;
  return nullptr;
}

SERIES* NextSeries() {
  // Steps before it looks, since the cursor still stands on the series returned last.
  while (++cursor < SeriesTableCount())
    if (SERIES* s = Slot(cursor); Live(s)) return s;
  return nullptr;
}

SERIES* FirstUserSeries(int k) {
  for (SERIES* s = StartSeriesIteration(1); s; s = NextSeries()) {
    // Hidden series do not use up k: if slot 1 is hidden, k = 0 gives the next visible live one.
    if (s->hidden) continue;
    if (k-- == 0) return s;
  }
  return nullptr;
}

std::vector<std::int32_t> SeriesNumbersMatching(const char* pattern) {
  std::vector<std::int32_t> numbers;
  for (SERIES* s = StartSeriesIteration(0); s; s = NextSeries())
    if (!s->hidden && MatchWildcard(pattern, s->DisplayName(), 16)) numbers.push_back(s->number);
  return numbers;
}

SERIES* SeriesVariableByName(const char* name) {
  return static_cast<SERIES*>(FindOrCreateVariable(name, typeid_::kSeriesReal));
}
