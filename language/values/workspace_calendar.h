#pragma once
// The workspace calendar: the one process-wide calendar that maps the
// entry numbers of every series to dates. Undated until CALENDAR sets it.
#include "core/calendar/calendar_scheme.h"

CalendarScheme& WorkspaceCalendar();
// Replaces the workspace calendar and marks it as set.
void SetWorkspaceCalendar(const CalendarScheme& calendar);
