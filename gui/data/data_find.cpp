// Find in a data window: the first visible series holding the value
// sought (or, for NA, a missing value) is focused, selected and opened at
// that observation.
#include <cmath>
#include <vector>

#include "core/app/window_requests.h"
#include "core/text/na_value.h"
#include "gui/data/data_document.h"
#include "gui/window_dialogs/value_find_dialog.h"

namespace {

// Values within this fraction of the one sought match it.
constexpr double kDataFindTolerance = 1e-12;

bool DataFindMatches(double v, double sought) {
  if (IsNA(sought)) return IsNA(v);
  return !IsNA(v) && std::fabs(v - sought) <= kDataFindTolerance * std::fabs(sought);
}

}  // namespace

void EDataDocument::Find() {
  double sought = 0;
  if (!RunValueFindDialog(Host(), &sought)) return;
  std::vector<double> values;
  for (int row = 0; row < Items().Count(); ++row) {
    const int item = RowEntry(row);
    const int count = EntryObservations(item);
    values.assign(static_cast<std::size_t>(std::max(count, 0)), NAValue);
    ReadSeriesValues(item, values.data(), count);
    for (int i = 0; i < count; ++i) {
      if (!DataFindMatches(values[static_cast<std::size_t>(i)], sought)) continue;
      EScrollList::SetFocusItem(row, VViewScroll::kFocusAfterOne);
      BeginChange();
      Items().SelectOnly(row);
      RefreshSelection();
      foundObservation_ = i + 1;
      OpenLine(row);
      foundObservation_ = 0;
      return;
    }
  }
  Requests().Alert("Not Found");
}
