// Series that reach the series window from other data windows (dropped,
// notice 1030) or from Import: each becomes the workspace series of its
// name, and its line that series' line.
#include <algorithm>
#include <cstring>

#include "core/text/na_value.h"
#include "gui/framework/alert_errors.h"
#include "gui/series_edit/workspace_series.h"
#include "gui/series_list/zolt_series_list.h"
#include "language/values/series_table.h"

int ZOLTSeriesList::AcceptsNotice(int code, const void* source) {
  // Drags name their source window by its document part.
  const void* self = static_cast<const EDocument*>(this);
  return code == kDragFormat && source != self && LanguageIdle() ? 1 : 0;
}

int ZOLTSeriesList::AddSeriesEntry(const SeriesListEntry& series, const double* values) {
  if (!LanguageIdle()) return 0;
  SeriesListEntry named = series;
  named.name[kEntryNameSize - 1] = 0;
  SERIES* target = nullptr;
  const int count = std::max(series.observations, 0);
  const bool stored = RunShowingErrors([&] {
    target = WorkspaceSeriesNamed(named.name);
    if (count == 0) return;
    auto* data = reinterpret_cast<double*>(target->PrepareForWrite({1, count}));
    for (int t = 1; t <= count; ++t) data[t] = values ? values[t - 1] : NAValue;
  });
  if (!stored) return 0;
  // The line as the list shows it: the series' values from entry 1.
  WorkspaceCalendarFrom(1, named.dates);
  const int position = EDataDocument::AddSeriesEntry(named, values);
  if (SeriesListEntry* e = Entry(position)) e->sourceRecord = SeriesNumber(target);
  return position;
}
