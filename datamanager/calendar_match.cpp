/*
 * Lets two undated calendars through at once and leaves every other pair, mixed ones included, to
 * SameFrequency's verdict.
 */
#include "datamanager/calendar_match.h"

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "gui/data/series_filter.h"

namespace {

constexpr int kCalendarsDiffer = 1838;

}  // namespace

void RequireSameFrequency(const CalendarScheme& a, const CalendarScheme& b) {
  if (a.IsUndated() && b.IsUndated()) return;
  if (!SameFrequency(a, b)) RaiseError(kCalendarsDiffer);
}
