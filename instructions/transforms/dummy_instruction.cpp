// DUMMY: intervention variables (additive outlier, level shift, temporary
// change, interval or ramp) and the share of a yearly date window that
// falls in each period.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/calendar/day_numbers.h"
#include "core/calendar/floor_division.h"
#include "core/calendar/holidays.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace {

// Fills a series with zeros over the range and then lays one or two effects on it. Shares of a
// yearly date window go in first; after them at most one of outlier, level shift, temporary
// change, or interval and ramp is applied, in that order of precedence, and overwrites the entries
// it touches. The date window works in whole day numbers obtained from the workspace calendar,
// while the other effects work in entry numbers. Writes are kept inside the prepared range, so an
// effect dated outside it adds nothing there.
#define DUMMY_OPTIONS(X) \
  X(kOptEaster, "EAS", typeid_::kInteger, 0) \
  X(kOptThanksgiving, "THA", typeid_::kInteger, 0) \
  X(kOptLaborday, "LAB", typeid_::kInteger, 0) \
  X(kOptOutlier, "AO", typeid_::kInteger, -32766) \
  X(kOptLevelShift, "LS", typeid_::kInteger, -32766) \
  X(kOptTemporary, "TC", typeid_::kInteger, -32766) \
  X(kOptFrom, "FRO", typeid_::kInteger, -32766) \
  X(kOptTo, "TO", typeid_::kInteger, -32766) \
  X(kOptDateFrom, "DFR", typeid_::kVectorInteger, 0) \
  X(kOptDateTo, "DTO", typeid_::kVectorInteger, 0) \
  X(kOptWindowFrom, "WFR", typeid_::kInteger, 0) \
  X(kOptWindowTo, "WTO", typeid_::kInteger, 0) \
  X(kOptRate, "RAT", typeid_::kReal, 0) \
  X(kOptRamp, "RAM", kSwitchOption, 0)
ZOLT_OPTION_ENUM(DummyOption, DUMMY_OPTIONS);
constexpr double kDefaultDecay = 0.7;

// (month, day) or (month, n, weekday); empty when not given.
std::vector<std::int32_t> DateOption(int index) {
  if (!OptionWritten(index)) return {};
  MATRIX* v = OptionArray(index);
  if (!v || !v->Data()) return {};
  const auto* data = static_cast<const std::int32_t*>(v->Data());
  return std::vector<std::int32_t>(data, data + v->ElementCount());
}

// Day number of the window end in `month` (which may lie outside 1..12)
// of `year`: a fixed day, or the n-th weekday of that month.
std::int32_t WindowDay(int year, int month, const std::vector<std::int32_t>& spec) {
  // Carries months outside 1..12 into the neighbouring year: month 0 becomes December of year - 1,
  // month 13 January of year + 1. Floor division is needed so that 0 and negative months go back a
  // year.
  const int carry = static_cast<int>(FloorDiv(month - 1, 12));
  const int y = year + carry;
  const int m = month - 12 * carry;
  // Two elements mean month and day. Anything else is read as three, so callers must check the
  // size first, as DateWindow does.
  const int day = spec.size() == 2 ? spec[1] : NthWeekdayOfMonth(y, m, spec[2], spec[1]);
  return DateToDayNumber(y, m, day);
}

// For each period, gives the fraction of the window's days that fall in it. Periods that miss the
// window keep the value already in x.
void DateWindow(double* x, const EntryRange& range, const std::vector<std::int32_t>& from,
                const std::vector<std::int32_t>& to) {
  const bool shapes = (from.size() == 2 || from.size() == 3) && (to.size() == 2 || to.size() == 3);
  if (!shapes) return;
  const CalendarScheme& calendar = WorkspaceCalendar();
  // These are subtracted from the day numbers, so positive values move that end of the window
  // earlier.
  const std::int32_t backFrom = OptionInteger(kOptWindowFrom);
  const std::int32_t backTo = OptionInteger(kOptWindowTo);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    double start = 0.0, end = 0.0;
    calendar.DateSpan(calendar.EntryToDate(e), start, end);
    const auto d0 = static_cast<std::int32_t>(std::floor(start));
    // The span's end is taken as the start of the next period, so one day less is the last day of
    // this one; d0 and d1 are both inclusive.
    const auto d1 = static_cast<std::int32_t>(std::floor(end)) - 1;
    const YearMonthDay date = DayNumberToDate(d0);
    int fm = from[0], tm = to[0];
    // For a window from November to February, a January period turns fm = 11 into -1, November of
    // the year before, while a December period turns tm = 2 into 14, February of the next year.
    if (tm < fm) {
      // A window across the year end: the part of it this period can meet.
      if (date.month < fm) fm -= 12;
      else if (date.month > tm) tm += 12;
    }
    const std::int32_t a = WindowDay(date.year, fm, from) - backFrom;
    const std::int32_t b = WindowDay(date.year, tm, to) - backTo;
    // Both ends count, hence the + 1. From December 20 to January 8 is 20 days: December gets
    // 12/20 = 0.6 and January 8/20 = 0.4. Requiring b >= a keeps the divisor at 1 or more.
    if (d1 >= a && d0 <= b && b >= a)
      x[e] = static_cast<double>(std::min(b, d1) - std::max(a, d0) + 1) / static_cast<double>(b - a + 1);
  }
}

}  // namespace

constexpr InstructionDeclaration kDummyDeclaration{kCodeDummy,
                                                   "DUMMY",
                                                   {typeid_::kSeriesRealByAddress, typeid_::kEntryRange},
                                                   ZOLT_OPTION_ROWS(DUMMY_OPTIONS),
                                                   {},
                                                   {},
                                                   {"EAS", "THA", "LAB"}};

void ExecuteDUMMY() {
  EntryRange range = RangeFromParameters(2);
  range.ApplySmplDefaults();
  SERIES* series = SeriesField(1);
  if (!series || range.last < range.first) {
    ReportWarning(403, "DUMMY", "series");
    return;
  }
  const std::int32_t start = range.first, end = range.last;
  auto* x = reinterpret_cast<double*>(series->PrepareForWrite({start, end}));
  // The branches below write only the entries they affect, so the rest must already be zero. The
  // pointer is indexed by entry number.
  std::fill(x + start, x + end + 1, 0.0);

  const std::vector<std::int32_t> from = DateOption(kOptDateFrom), to = DateOption(kOptDateTo);
  const bool window = !from.empty() && !to.empty();
  if (window) DateWindow(x, range, from, to);

  const std::int32_t outlier = OptionInteger(kOptOutlier);
  const std::int32_t shift = OptionInteger(kOptLevelShift);
  const std::int32_t change = OptionInteger(kOptTemporary);
  const std::int32_t givenFrom = OptionInteger(kOptFrom);
  const std::int32_t givenTo = OptionInteger(kOptTo);
  // FROM is raised to the start and TO lowered to the end, so a loop from f to t stays inside the
  // range, and is empty when f > t.
  const std::int32_t f = givenFrom == kEntryNotGiven || givenFrom < start ? start : givenFrom;
  const std::int32_t t = givenTo == kEntryNotGiven || givenTo > end ? end : givenTo;

  if (outlier != kEntryNotGiven) {
    if (outlier >= start && outlier <= end) x[outlier] = 1.0;
  } else if (shift != kEntryNotGiven) {
    const std::int32_t reference = f > start ? f : t > start ? t : start;
    // Marks with -1 the entries from the smaller of reference and shift up to one before the
    // larger, cut to the range: 5 and 10 in either order mark 5 to 9.
    const std::int32_t lo = std::max(std::min(reference, shift), start);
    const std::int32_t hi = std::min(std::max(reference, shift) - 1, end);
    for (std::int32_t e = lo; e <= hi; ++e) x[e] = -1.0;
  } else if (change != kEntryNotGiven) {
    if (change >= start && change <= end) {
      const CalendarScheme& calendar = WorkspaceCalendar();
      double rate = OptionRealValue(kOptRate, NAValue);
      // The default decay is stated per month and compounded to the period length: monthly data
      // keep 0.7, quarterly data get 0.7^3 = 0.343. Calendars of another scheme use 0.7 as it is.
      if (IsNA(rate))
        rate = calendar.scheme == kSchemePeriodsPerYear ? std::pow(kDefaultDecay, 12.0 / calendar.periods)
                                                        : kDefaultDecay;
      // Starts at 1, since the first exponent is 0; at the quarterly default the next values are
      // 0.343 and about 0.118.
      for (std::int32_t e = change; e <= end; ++e) x[e] = std::pow(rate, e - change);
    }
  } else if (givenFrom != kEntryNotGiven || givenTo != kEntryNotGiven || !window) {
    // A date window alone keeps its shares rather than an interval of ones.
    if (!OptionSwitch(kOptRamp)) {
      for (std::int32_t e = f; e <= t; ++e) x[e] = 1.0;
    } else {
      // The ramp is flat up to f, climbs by 1 per entry and stays at the initial zero from t on.
      // With f = 3 and t = 6, entries up to 3 hold -3, then come -2, -1 and 0.
      for (std::int32_t e = start; e <= std::min(f, end); ++e) x[e] = f - t;
      for (std::int32_t e = f + 1; e <= t - 1; ++e) x[e] = e - t;
    }
  }
}
