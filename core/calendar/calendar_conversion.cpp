/*
 * Places an entry of one calendar on another by splitting it into a panel index and a date,
 * bringing both sides to a common scale and rebuilding an entry with the target's panel layout.
 * The common scale is a count of periods when both calendars divide the year and their counts
 * nest, and spans of day numbers otherwise; undated calendars go by serial or entry number
 * instead. Range shifting rests on the conversion of a single entry, while the overlap test does
 * its own comparison on the same two scales.
 */
#include "core/calendar/calendar_conversion.h"

#include <algorithm>
#include <cmath>

#include "core/calendar/day_numbers.h"
#include "core/calendar/saturate.h"
#include "core/messages/errors.h"

namespace {

// Both calendars count periods per year and one count divides the other.
bool NestedPeriods(const CalendarScheme& a, const CalendarScheme& b) {
  return a.scheme == kSchemePeriodsPerYear && b.scheme == kSchemePeriodsPerYear &&
         (b.periods % a.periods == 0 || a.periods % b.periods == 0);
}

// A copy with four-digit start years and the base recomputed from them, so
// day numbers of both calendars are comparable.
CalendarScheme WithFullYears(const CalendarScheme& c) {
  CalendarScheme copy = c;
  copy.startYear = static_cast<std::int16_t>(FullYear(c.startYear));  // 1900-1999 from 0-99
  if (copy.IsDayBased()) copy.base = DateToDayNumber(copy.startYear, copy.startPeriod, copy.startDay);
  return copy;
}

// Orders two positions: before 2, after -2, equal 1.
double CompareSerials(long long a, long long b) {
  if (a < b) return kOverlapBefore;
  if (a > b) return kOverlapAfter;
  return 1;
}

// Orders two half-open spans, or gives the share of the second covered by
// the first.
double CompareSpans(double a0, double a1, double b0, double b1) {
  // The ends are exclusive, so spans that only touch do not overlap: [1, 2) lies before [2, 3).
  if (b0 >= a1) return kOverlapBefore;
  if (a0 >= b1) return kOverlapAfter;
  // With [1, 4) against [3, 5) the shared part is 1 and the second span is 2 long, giving 0.5.
  return std::fabs(std::min(a1, b1) - std::max(a0, b0)) / (b1 - b0);
}

}  // namespace

void MakeCalendarStartingAt(int entry, const CalendarScheme& source, CalendarScheme& destination) {
  // Work happens on a copy that is assigned last, so source and destination may be the same
  // object. The copy shares the source's day table pointer, not a table of its own.
  CalendarScheme moved = source;
  if (source.IsUndated()) {
    moved.startYear = 1;
    moved.base = 1;
  } else {
    const CalendarDate date = source.SplitPanelEntry(entry, nullptr);
    moved.SetStartFields(date);  // error 2000 leaves the destination as it was
    if (source.IsDayBased()) moved.base = DateToDayNumber(date.year, date.period, date.day);
  }
  destination = moved;
}

int ConvertEntry(int entry, const CalendarScheme& source, const CalendarScheme& target, bool first) {
  const bool sourcePlainUndated = source.IsUndated() && source.panelKind == kPanelNone;
  const bool targetPlainUndated = target.IsUndated() && target.panelKind == kPanelNone;
  // A plain undated calendar has no dates to match, so the number passes through unchanged and the
  // rounding direction plays no part.
  if (sourcePlainUndated || targetPlainUndated) return entry;
  if ((source.panelKind == kPanelIndividuals) != (target.panelKind == kPanelIndividuals)) RaiseError(1838);

  int index = 1;
  CalendarDate date = source.SplitPanelEntry(entry, &index);
  // An intraday target gets the first or last sub-period of the day found; the sub-period of an
  // intraday source is dropped.
  if (target.panelKind == kPanelIntraday) index = first ? 1 : target.panelSize;

  if (source.IsUndated() || target.IsUndated()) {
    const int m = source.EntryOfDate(date);
    if (target.panelKind == kPanelIndividuals) return (index - 1) * target.panelSize + m;
    if (target.panelKind == kPanelIntraday) return (m - 1) * target.panelSize + index;
    return m;
  }

  date.year = FullYear(date.year);
  const CalendarScheme s = WithFullYears(source);
  const CalendarScheme t = WithFullYears(target);
  const int f = first ? 1 : 0;
  if (NestedPeriods(s, t)) {
    const long long pS = s.periods, pT = t.periods;
    long long e;
    if (pS <= pT) {
      // Quarter 2 of 2000 into months starting at 2000:1 gives (2 - 1) * 3 - 1 + 1 + 1 = 4 (April)
      // with first set, and 2 * 3 - 1 + 1 = 6 (June) without it.
      e = (date.period - f) * (pT / pS) + (date.year - t.startYear) * pT - t.startPeriod + f + 1;
    } else {
      const long long r = pS / pT;
      // Adding r - 1 makes the later division round up. February into quarters from 2000:1 has r =
      // 3 and p = 4, so e = 3 / 3 - 1 + 2 = 2, the first quarter that starts no earlier than
      // February.
      const long long p = date.period + (first ? r - 1 : 0);
      e = (date.year - t.startYear) * pT + (p - 1) / r - t.startPeriod + 2;
    }
    return t.ComposeEntry(SaturateToInt32(e), index);
  }

  double s0, s1;
  // A dated irregular source stops here with error 1503, because only the target side builds a
  // one-day span by hand.
  s.DateSpan(date, s0, s1);
  // Since s1 is exclusive, the search for the last entry starts at the day after the source span,
  // and the final step back corrects for it.
  const double v = first ? std::ceil(s0) : std::floor(s1);
  int w = t.EntryOfDayNumber(static_cast<std::int32_t>(v));
  double t0, t1;
  if (t.IsDatedIrregular()) {
    // Each entry of a day table is the one day it names.
    const CalendarDate d = t.EntryToDate(w);
    t0 = DateToDayNumber(d.year, d.period, d.day);
    t1 = t0 + 1;
  } else {
    t.DateSpan(t.EntryToDate(w), t0, t1);
  }
  // The entry found may only straddle the edge of the source span. If the source starts on day 10
  // and the target entry on day 8, the next entry is the first to start late enough.
  if (first && s0 > t0) ++w;
  if (!first && t1 > s1) --w;
  return t.ComposeEntry(w, index);
}

int ShiftRangeToCalendar(const CalendarScheme& target, const CalendarScheme& source, int& start, int& end) {
  const bool samePanel = target.panelKind == source.panelKind &&
                         (target.panelKind == kPanelNone || target.panelSize == source.panelSize);
  // Only the scheme codes have to match, not the periods: a quarterly and a monthly calendar both
  // pass.
  const bool sameScheme = target.scheme == source.scheme || (target.IsUndated() && source.IsUndated());
  if (!samePanel || !sameScheme) RaiseError(1838);
  const int shifted = ConvertEntry(start, source, target, true);
  // This needs the old start, so it comes before start is overwritten. For 5 to 14 with 5 shifted
  // to 8, the end becomes 17.
  end += shifted - start;
  start = shifted;
  return 1;
}

double EntryOverlapFraction(int ia, const CalendarDate& da, const CalendarScheme& a, int ib, const CalendarDate& db,
                            const CalendarScheme& b) {
  // Individuals are ordered before any dates are looked at. A calendar without a panel counts as
  // individual 1, so higher individuals lie after it, and individuals cannot be compared with
  // intraday entries.
  if (a.panelKind == kPanelIndividuals) {
    if (b.panelKind == kPanelIndividuals) {
      if (ia < ib) return kOverlapBefore;
      if (ia > ib) return kOverlapAfter;
    } else if (b.panelKind == kPanelNone) {
      if (ia > 1) return kOverlapAfter;
    } else {
      return kOverlapUnknown;
    }
  } else if (b.panelKind == kPanelIndividuals) {
    if (a.panelKind == kPanelIntraday) return kOverlapUnknown;
    if (ib > 1) return kOverlapBefore;
  }

  if (a.IsUndated() && b.IsUndated()) return CompareSerials(da.dayNumber, db.dayNumber);
  if (a.IsUndated()) return CompareSerials(da.dayNumber, b.EntryOfDate(db));
  if (b.IsUndated()) return CompareSerials(a.EntryOfDate(da), db.dayNumber);

  double a0, a1, b0, b1;
  if (NestedPeriods(a, b)) {
    const long long yA = FullYear(da.year), yB = FullYear(db.year);
    const int pA = a.periods, pB = b.periods;
    if (pA <= pB) {
      // Positions are counted in periods of the finer calendar. Quarter 2 of 2000 is [24004,
      // 24007) in months and May is [24005, 24006), so the quarter covers May wholly; in the other
      // branch May covers a third of the quarter.
      a0 = static_cast<double>(yA * pB + (da.period - 1LL) * (pB / pA) + 1);
      a1 = a0 + pB / pA;
      b0 = static_cast<double>(yB * pB + db.period);
      b1 = b0 + 1;
    } else {
      const int r = pA / pB;
      b1 = static_cast<double>(yB * pA + static_cast<long long>(db.period) * r + 1);
      b0 = b1 - r;
      a0 = static_cast<double>(yA * pA + da.period);
      a1 = a0 + 1;
    }
  } else {
    a.DateSpan(da, a0, a1);
    b.DateSpan(db, b0, b1);
  }
  const double f = CompareSpans(a0, a1, b0, b1);
  // Sub-periods matter only once the source covers the target's whole period. They are then
  // compared as fractions of that period, so panels of different sizes can be matched: slot 1 of
  // 24 covers slot 2 of 48.
  if (b.panelKind != kPanelIntraday || f != 1) return f;
  if (a.panelKind != kPanelIntraday) return 1;
  return CompareSpans((ia - 1.0) / a.panelSize, static_cast<double>(ia) / a.panelSize, (ib - 1.0) / b.panelSize,
                      static_cast<double>(ib) / b.panelSize);
}

int CommonCalendar(const CalendarScheme& a, const CalendarScheme& b, CalendarScheme& out) {
  out = a;
  const bool sameScheme = a.scheme == b.scheme || (a.IsUndated() && b.IsUndated());
  if (sameScheme) {
    if (a.periods == b.periods) return 1;
    const bool nested = a.periods % b.periods == 0 || b.periods % a.periods == 0;
    // For counts within a year or week fewer periods are coarser: 12 and 4 give 4, while 12 and 5
    // do not nest and fall to 1. For every-n schemes a larger n is coarser: 7 and 14 give 14, 2
    // and 3 give 6.
    if (a.scheme == kSchemePeriodsPerYear || a.scheme == kSchemeDaysPerWeek)
      out.periods = nested ? std::min(a.periods, b.periods) : 1;
    else if (a.scheme == kSchemeEveryNDays || a.scheme == kSchemeEveryNYears)
      out.periods = nested ? std::max(a.periods, b.periods) : a.periods * b.periods;
    return 1;
  }
  // Mixed schemes are settled in order of coarseness, n years before periods per year, so these
  // tests must keep their sequence.
  if (a.scheme == kSchemeEveryNYears) return 1;
  if (b.scheme == kSchemeEveryNYears) {
    out = b;
    return 1;
  }
  if (a.scheme == kSchemePeriodsPerYear) return 1;
  if (b.scheme == kSchemePeriodsPerYear) {
    out = b;
    return 1;
  }
  // Any mix left becomes a seven-day calendar that keeps the start and base of the first argument.
  out.scheme = kSchemeEveryNDays;
  out.periods = 7;
  return 1;
}
