#include "instructions/dataio/dedit_workspace_series.h"

#include "core/calendar/calendar_conversion.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/dedit_file.h"
#include "language/interpreter/entry_range.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

DeditSeries* StoreWorkspaceSeries(Dedit& dedit, const std::string& nameOnFile, SERIES* series, std::int32_t first,
                                  std::int32_t last) {
  EntryRange range;
  range.Init();
  range.first = first;
  range.last = last;
  range.DefaultFromSeries(series, 0);
  range.ApplySmplExclusion();
  if (range.IsMarkedEmpty()) return nullptr;
  const std::int32_t count = range.Check();
  // The dates come first: a start the file cannot keep (error 2000) leaves
  // the record of that name as it was.
  CalendarScheme dates;
  if (range.mask) {
    // Entries left out leave no dates to keep.
    dates.scheme = kSchemeUndated;
    dates.base = 1;
    dates.periods = 1;
  } else {
    MakeCalendarStartingAt(range.first, WorkspaceCalendar(), dates);
    // Undated entries keep their numbers: entry 1 on the file is the
    // range's first.
    if (WorkspaceCalendar().IsUndated()) dates.base = WorkspaceCalendar().base + range.first - 1;
    dates.dayTable = nullptr;
    dates.dayTableEntries = 0;
  }
  DeditSeries& record =
      dedit.ReplaceSeries(nameOnFile.empty() ? std::string(series->DisplayName()) : nameOnFile, count);
  record.dates = dates;
  const double* data = series->HasStorage() ? series->RealData() : nullptr;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && !range.Flag(t)) continue;
    const bool stored = data && t >= series->storedFirst && t <= series->storedLast;
    record.values.push_back(stored ? data[t] : NAValue);
  }
  record.count = static_cast<std::int32_t>(record.values.size());
  return &record;
}

void SeriesRangeInWorkspace(Dedit& dedit, const std::string& name, std::int32_t& first, std::int32_t& last) {
  DeditSeries* record = dedit.FindSeries(name);
  if (!record) RaiseError(1830, DeditName(name));
  first = ConvertEntry(1, record->dates, WorkspaceCalendar(), true);
  last = ConvertEntry(record->count, record->dates, WorkspaceCalendar(), false);
}
