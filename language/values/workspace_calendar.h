#pragma once
// The workspace calendar: the one process-wide calendar that maps the
// entry numbers of every series to dates. Undated until CALENDAR sets it.
#include "core/calendar/calendar_scheme.h"

// Its members start as constants; reached inline, as a SET in a loop asks
// for it at every pass.
extern constinit CalendarScheme theWorkspaceCalendar;
inline CalendarScheme& WorkspaceCalendar() { return theWorkspaceCalendar; }
// Replaces the workspace calendar and marks it as set.
void SetWorkspaceCalendar(const CalendarScheme& calendar);
