#include "language/values/workspace_calendar.h"

CalendarScheme& WorkspaceCalendar() {
  static CalendarScheme calendar;
  return calendar;
}

void SetWorkspaceCalendar(const CalendarScheme& calendar) {
  WorkspaceCalendar() = calendar;
  // The first trailing word is the flag that a calendar was set.
  WorkspaceCalendar().spare[0] = 1;
}
