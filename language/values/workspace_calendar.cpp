#include "language/values/workspace_calendar.h"

#include "core/messages/range_errors.h"

namespace {

// Range messages show dates once the data are dated.
std::string RangeEntryText(long entry) {
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (calendar.IsUndated()) return "entry " + std::to_string(entry);
  return calendar.EntryToText(static_cast<int>(entry), true);
}

}  // namespace

constinit CalendarScheme theWorkspaceCalendar;

void SetWorkspaceCalendar(const CalendarScheme& calendar) {
  WorkspaceCalendar() = calendar;
  // The first trailing word is the flag that a calendar was set.
  WorkspaceCalendar().spare[0] = 1;
  SetRangeEntryText(RangeEntryText);
}
