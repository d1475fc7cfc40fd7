/*
 * Finds or creates the workspace series that belongs to a name, and derives the calendar a window
 * shows from the workspace's own. The two functions are independent: the first may add a symbol,
 * while the second reads the workspace calendar and fills the caller's scheme.
 */
#include "gui/series_edit/workspace_series.h"

#include "core/calendar/calendar_conversion.h"
#include "core/messages/errors.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "language/values/workspace_calendar.h"

SERIES* WorkspaceSeriesNamed(const char* name) {
  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kGlobal)) {
    if (IsVariableOfType(entry.code, entry.typeId, typeid_::kSeriesReal) && entry.object)
      return static_cast<SERIES*>(entry.object);
    RaiseSymbolTypeError(name, entry.code, entry.typeId);
  }
  auto* series = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, typeid_::kSeriesReal));
  // No number: the name stays undefined.
  if (!series || SeriesNumber(series) < 1) RaiseError(1953, name);
  // Binding waits until the series has its number, by which StoreIntoSeries finds it again on
  // later saves.
  DefineSymbol(name, series, symbolcode::kVariable, typeid_::kSeriesReal, symbolscope::kBuiltIn);
  return series;
}

void WorkspaceCalendarFrom(int entry, CalendarScheme& out) {
  const CalendarScheme& current = WorkspaceCalendar();
  if (current.IsUndated()) {
    out = current;
    out.base = entry;
  } else {
    MakeCalendarStartingAt(entry, current, out);
  }
}
