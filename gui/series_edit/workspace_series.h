#pragma once
// The workspace series a window stores under a name the person gave (the
// data editor's first Save, series dropped on the series window), and the
// dates a window shows for a workspace series.
#include "core/calendar/calendar_scheme.h"

class SERIES;

// The SERIES[REAL] variable of the name when it is one; else a new series
// bound to the name globally (a built-in-scope entry). A name bound to
// something else is error 101; a series that cannot be made is error
// 1953 and leaves the name undefined.
SERIES* WorkspaceSeriesNamed(const char* name);

// The workspace calendar with its entry 1 moved to workspace entry
// `entry`; an undated one keeps numbering entries from there (its base).
void WorkspaceCalendarFrom(int entry, CalendarScheme& out);
