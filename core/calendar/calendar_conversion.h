#pragma once
// Relations between two calendars: converting entries, shifting ranges,
// overlaps of entries and the coarsest common calendar.
#include "core/calendar/calendar_scheme.h"

// A copy of the source calendar whose entry 1 is the given entry. An undated
// source keeps its entry numbers (start year 1, base 1).
void MakeCalendarStartingAt(int entry, const CalendarScheme& source, CalendarScheme& destination);

// The entry of the target that corresponds to an entry of the source: with
// `first` set the first target entry starting at or after the source entry,
// else the last one ending at or before it. Error 1838 between a panel and a
// non-panel calendar.
int ConvertEntry(int entry, const CalendarScheme& source, const CalendarScheme& target, bool first);

// Moves the range [start, end] of the source calendar into the target,
// keeping its length. The calendars must share their panel layout and scheme
// (undated ones mix freely); else error 1838 and the range is unchanged.
int ShiftRangeToCalendar(const CalendarScheme& target, const CalendarScheme& source, int& start, int& end);

// Results of EntryOverlapFraction besides the covered share.
inline constexpr double kOverlapBefore = 2;   // source wholly before the target
inline constexpr double kOverlapAfter = -2;   // source wholly after the target
inline constexpr double kOverlapUnknown = 0;  // no comparison possible

// How source entry A (panel index ia, date DA of its period entry) lies
// against target entry B: kOverlapBefore, kOverlapAfter, kOverlapUnknown, or
// the share of the target period that the source covers (1 when wholly).
double EntryOverlapFraction(int ia, const CalendarDate& da, const CalendarScheme& a, int ib, const CalendarDate& db,
                            const CalendarScheme& b);

// The coarsest calendar both can be converted to, as a copy of one of them.
int CommonCalendar(const CalendarScheme& a, const CalendarScheme& b, CalendarScheme& out);
