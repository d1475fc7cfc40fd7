#pragma once
// Calendars built the way the CALENDAR instruction builds them: defaults,
// then the scheme, then the start date (which also sets the base).
#include "core/calendar/calendar_scheme.h"

namespace calendartest {

inline CalendarScheme MakeCalendar(int scheme, int periods, int year, int period, int day,
                                   int panelKind = kPanelNone, int panelSize = 1) {
  CalendarScheme c;
  c.SetDefault();
  c.scheme = static_cast<std::int16_t>(scheme);
  c.periods = periods;
  c.panelKind = static_cast<std::int16_t>(panelKind);
  c.panelSize = panelSize;
  c.UpdatePanelDigits();
  c.SetStartDate({static_cast<std::int16_t>(year), static_cast<std::int16_t>(period), static_cast<std::int16_t>(day), 0});
  return c;
}

inline CalendarScheme Monthly(int year, int month) { return MakeCalendar(kSchemePeriodsPerYear, 12, year, month, 0); }
inline CalendarScheme Quarterly(int year, int quarter) {
  return MakeCalendar(kSchemePeriodsPerYear, 4, year, quarter, 0);
}
inline CalendarScheme Undated() { return MakeCalendar(kSchemeUndated, 1, 1, 1, 1); }

}  // namespace calendartest
