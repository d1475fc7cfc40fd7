// Functions of dates and entries of the workspace calendar, the panel
// sizes, and the sizes of frequency-domain transforms.
#include "language/builtins/calendar_functions.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/calendar/current_date_time.h"
#include "core/calendar/day_numbers.h"
#include "core/calendar/holidays.h"
#include "core/messages/errors.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/opcodes.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_table.h"
#include "language/values/workspace_calendar.h"
#include "numerics/complex/complex.h"

namespace builtin {
namespace {

const CalendarScheme& Calendar() { return WorkspaceCalendar(); }

// Years, periods, days and weekdays live in 16-bit fields of a date: a
// value that does not fit is refused rather than wrapped.
int DateField(std::int32_t v, int code) {
  if (v < INT16_MIN || v > INT16_MAX) RaiseError(608, BuiltinName(code));
  return v;
}

// The index pointer receives the individual's number; callers that need just the date pass null.
CalendarDate DateOfEntry(std::int32_t t, int* index) { return Calendar().SplitPanelEntry(t, index); }

// The day number of the last day the entry covers. The small subtraction moves an end that falls
// exactly on a day boundary back to the day before: 100.0 gives 99, while 100.5 still gives 100.
std::int32_t LastDayOfEntry(std::int32_t t) {
  double start = 0, end = 0;
  Calendar().DateSpan(DateOfEntry(t, nullptr), start, end);
  return static_cast<std::int32_t>(std::trunc(end - 0.000001));
}

std::int32_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, hence the two corrections. The date is
  // that of the local time zone.
  return Calendar().EntryOfYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::int32_t PanelSize() {
  if (Calendar().panelKind != kPanelIndividuals) return 0;
  // Division rounded up, so a last individual with fewer entries still counts: with panelSize 10,
  // a length of 25 gives 24 / 10 + 1 = 3, and a length of 30 gives 29 / 10 + 1 = 3 as well.
  return (Smpl().defaultLength - 1) / Calendar().panelSize + 1;
}

std::int32_t FrequencySize(std::int32_t n) {
  const CalendarScheme& c = Calendar();
  // The periods of a year matter to the transform size just for the periods-per-year scheme; other
  // schemes pass 1.
  return TransformSize(n, c.scheme == kSchemePeriodsPerYear ? c.periods : 1);
}

// Copies the saved calendar word by word into an INTEGER vector of the same length, through the
// element pointer that NewIntegerVector hands back.
MATRIX* SavedForm() {
  const SavedCalendar saved = Calendar().Save();
  std::int32_t* out = nullptr;
  MATRIX* m = NewIntegerVector(static_cast<std::int32_t>(saved.size()), &out);
  for (std::size_t i = 0; i < saved.size(); ++i) out[i] = saved[i];
  return m;
}

// Functions of one to four INTEGER arguments with an INTEGER result.
bool IntegerResult(int code, const ValueCell* a, std::int32_t& r) {
  // The arguments are read on demand, so a case touches just the cells its function has. Use field
  // for parts of a date, which must fit 16 bits, and arg for entry numbers, which may need all 32.
  const auto arg = [&](int k) { return a[k].value.integer; };
  const auto field = [&](int k) { return DateField(arg(k), code); };
  int index = 0;
  switch (code) {
    case BuiltinCode("%CAL"): r = Calendar().EntryOfYearPeriod(field(0), field(1)); return true;
    case BuiltinCode("%YEAR"): r = DateOfEntry(arg(0), nullptr).year; return true;
    case BuiltinCode("%MONTH"): r = DateOfEntry(arg(0), nullptr).period; return true;
    case BuiltinCode("%DAY"): r = DateOfEntry(arg(0), nullptr).day; return true;
    case BuiltinCode("%INDIV"): DateOfEntry(arg(0), &index); r = index; return true;
    case BuiltinCode("%WEEKDAY"): {
      const CalendarDate d = DateOfEntry(arg(0), nullptr);
      // The period of the split date is passed as the month here, together with the day within it.
      r = DayOfWeek(d.year, d.period, d.day);
      return true;
    }
    case BuiltinCode("%PERIOD"): r = Calendar().PeriodOfEntry(arg(0)); return true;
    case BuiltinCode("%TODAY"): r = Today(); return true;
    case BuiltinCode("%JULIAN"): r = LastDayOfEntry(arg(0)); return true;
    case BuiltinCode("%PANELOBS"):
      r = Calendar().panelKind == kPanelIndividuals ? Calendar().panelSize : 0;
      return true;
    case BuiltinCode("%PANELSIZE"): r = PanelSize(); return true;
    case BuiltinCode("%TRADEDAY"): {
      // The range check comes before the sign test, so a weekday beyond 16 bits raises error 608
      // even when negative; other negative weekdays count as 0.
      const int weekday = field(1);
      r = weekday < 0 ? 0 : Calendar().CountWeekday(arg(0), weekday);
      return true;
    }
    case BuiltinCode("%DAYCOUNT"): r = Calendar().DayCount(arg(0)); return true;
    case BuiltinCode("%EASTER"): r = EasterOffset(field(0)); return true;
    case BuiltinCode("%FLOATINGDATE"): r = NthWeekdayOfMonth(field(0), field(1), field(2), field(3)); return true;
    case BuiltinCode("%CLOSESTDATE"): r = ClosestDayOfWeek(field(0), field(1), field(2), field(3)); return true;
    case BuiltinCode("%CLOSESTWEEKDAY"): r = ClosestWeekdayInMonth(field(0), field(1), field(2)); return true;
    case BuiltinCode("%DOW"): case BuiltinCode("%YMDDOW"): r = DayOfWeek(field(0), field(1), field(2)); return true;
    case BuiltinCode("%YMDJULIAN"): r = DateToDayNumber(field(0), field(1), field(2)); return true;
    case BuiltinCode("%YMDAYCOUNT"):
      // The length of a month is the distance between its first day and the first day of the next:
      // for February 2024, March 1 less February 1 is 29. December passes month 13, so this relies
      // on DateToDayNumber carrying it into the next year.
      r = DateToDayNumber(field(0), field(1) + 1, 1) - DateToDayNumber(field(0), field(1), 1);
      return true;
    case BuiltinCode("%FREQSIZE"): r = FrequencySize(arg(0)); return true;
    case BuiltinCode("%FREQEND"): r = FrequencyLength(); return true;
    default: return false;
  }
}

}  // namespace

// INTEGER results are computed completely before a[0] is written, because that cell still holds
// the first argument. The switch below handles results of other types.
bool CallCalendarFunction(int code, ValueCell* a) {
  std::int32_t r = 0;
  if (IntegerResult(code, a, r)) {
    SetInteger(a[0], r);
    return true;
  }
  switch (code) {
    case BuiltinCode("%DATELABEL"): SetLabel(a[0], Calendar().EntryToText(a[0].value.integer, true)); return true;
    case BuiltinCode("%CALENDAR"): SetArray(a[0], SavedForm()); return true;
    case BuiltinCode("%DATEANDTIME"): {
      const DateTimeText now = CurrentDateTimeText();
      SetText(a[0], now.date + " " + now.time);
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin

bool RunDateOperator(int code, ValueCell* cells, int& sp) {
  // Operands are counted downwards from the top: arg(0) is the last one written in the literal and
  // arg(1) the one before it.
  const CalendarScheme& c = WorkspaceCalendar();
  const auto arg = [&](int below) { return cells[sp - below].value.integer; };
  const auto field = [&](int below) {
    const std::int32_t v = arg(below);
    // The same limit as DateField, but an operator has no row in the built-in table, so the
    // message gets a fixed word.
    if (v < INT16_MIN || v > INT16_MAX) RaiseError(608, "date");
    return v;
  };
  std::int32_t entry = 0;
  int operands = 0;
  switch (code) {
    case op::kDateYearPeriod: entry = c.EntryOfYearPeriod(field(1), field(0)); operands = 2; break;
    case op::kDateYearPeriodDay: entry = c.EntryOfYMD(field(2), field(1), field(0)); operands = 3; break;
    // Both operands are taken at full width, since an individual and an entry are not 16-bit date
    // fields.
    case op::kPanelDate: entry = c.JoinPanelEntry(arg(1), arg(0)); operands = 2; break;
    default: return false;
  }
  // The entry replaces the deepest operand. For year:month:day in cells 7 to 9, sp goes from 9 to
  // 7 and the entry is written to cell 7. An unknown code has returned earlier with sp unchanged.
  sp -= operands - 1;
  builtin::SetInteger(cells[sp], entry);
  return true;
}
