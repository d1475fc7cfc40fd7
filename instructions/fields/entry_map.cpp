#include "instructions/fields/entry_map.h"

#include <vector>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"

void ApplyRegressionSpreadAndWeights(EntryRange& range, int spreadSlot, int weightSlot) {
  if (std::int32_t* words = CompileOption(spreadSlot))
    range.spread = EvaluateOverRange(range, words, evalmode::kDropNonPositive);
  if (std::int32_t* words = CompileOption(weightSlot))
    range.weights = EvaluateOverRange(range, words, evalmode::kDropNegative);
}

// Entry map: the data index of each entry. A map that leaves the range
// would read data nobody checked, so it is refused (511).
void ApplyRegressionEntryMap(EntryRange& range, int slot) {
  SERIES* map = OptionSeries(slot);
  if (!map) return;
  map->MakeRangeAvailable({range.first, range.last}, "Using");
  const auto* indexes = reinterpret_cast<const std::int32_t*>(map->Data());
  std::vector<std::int32_t> unusable;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    const std::int32_t d = indexes[t];
    if (d > range.last) RaiseReversedRange(d, range.last);
    if (d < range.first) RaiseReversedRange(range.first, d);
    // An entry whose data are missing takes no part, so the counts agree
    // with the rows of the fit.
    if (range.mask && range.Flag(d) == 0) unusable.push_back(t);
  }
  for (std::int32_t t : unusable) range.Flag(t) = 0;
  range.indexMap = indexes;
}
