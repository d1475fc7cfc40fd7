/*
 * Places series of differing calendars on one axis of absolute positions, so that table rows can
 * be matched to each series' own entries. Start takes the first series and Merge adapts calendar,
 * kind and range to each further one. Track then describes a series against the finished calendar,
 * so it must follow the last Merge. The resulting track tells through IsEntry whether the series
 * has an entry at a position and through EntryAt which one, undoing what PositionOf computed. The
 * arithmetic relies on four-digit start years, which WithFullYear supplies on a copy.
 */
#include "dataio/copy_positions.h"

#include <algorithm>

#include "core/calendar/day_numbers.h"
#include "core/calendar/floor_division.h"
#include "core/messages/errors.h"

namespace {

PositionKind KindOf(const CalendarScheme& c) {
  if (c.scheme == kSchemePeriodsPerYear) return PositionKind::kPeriods;
  if (c.scheme == kSchemeEveryNYears) return PositionKind::kYears;
  if (c.scheme == kSchemeDaysPerWeek || c.scheme == kSchemeEveryNDays || c.IsDatedIrregular())
    return PositionKind::kDays;
  // Calendars without a period, year or day rule meet by plain entry number.
  return PositionKind::kEntries;
}

// A copy with a four-digit start year and, for day-based calendars, the base
// day number recomputed from it.
CalendarScheme WithFullYear(const CalendarScheme& c) {
  CalendarScheme copy = c;
  copy.startYear = static_cast<std::int16_t>(FullYear(c.startYear));
  if (copy.scheme == kSchemeDaysPerWeek || copy.scheme == kSchemeEveryNDays)
    copy.base = DateToDayNumber(copy.startYear, copy.startPeriod, copy.startDay);
  return copy;
}

// Period index (year x periods + period - 1) of entry 1.
long long PeriodOrigin(const CalendarScheme& c) {
  // 1990:2 of a quarterly calendar gives 1990 x 4 + 2 - 1 = 7961.
  return static_cast<long long>(c.startYear) * c.periods + c.startPeriod - 1;
}

// Position of a period entry of a calendar (full years) on a common
// calendar of the given kind and periods.
long long PositionOf(const CalendarScheme& c, PositionKind common, int commonPeriods, int periodEntry) {
  switch (common) {
    case PositionKind::kPeriods:
      // An every-n-years entry sits on the first period of its year: 1990 on a monthly calendar is
      // 1990 x 12 + 1 = 23881.
      if (c.scheme == kSchemeEveryNYears)
        return (c.startYear + static_cast<long long>(c.periods) * (periodEntry - 1)) * commonPeriods + 1;
      // A coarser period lands on the first common period inside it: quarter 1990:2 on a monthly
      // calendar gives 7961 x 3 + 1 = 23884, which is 1990:04. The division is exact because Merge
      // refuses counts that do not divide.
      return (PeriodOrigin(c) + periodEntry - 1) * (commonPeriods / c.periods) + 1;
    case PositionKind::kYears:
      return c.startYear + static_cast<long long>(c.periods) * (periodEntry - 1);
    case PositionKind::kDays: {
      if (c.scheme == kSchemeEveryNDays) return c.base + static_cast<long long>(c.periods) * (periodEntry - 1);
      const CalendarDate d = c.EntryToDate(periodEntry);
      return DateToDayNumber(FullYear(d.year), d.period, d.day);
    }
    case PositionKind::kEntries:
      break;
  }
  return periodEntry;
}

// Digits come out lowest first, so they are collected in tmp and written backwards after the zero
// padding. A longer number is not cut to `digits`, and a negative one is written as 0.
void Append(char*& out, long long value, int digits) {
  char tmp[24];
  int n = 0;
  unsigned long long v = value < 0 ? 0ULL : static_cast<unsigned long long>(value);
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  for (int i = n; i < digits; ++i) *out++ = '0';
  while (n) *out++ = tmp[--n];
}

}  // namespace

bool SeriesTrack::IsEntry(long long p) const {
  switch (kind) {
    case PositionKind::kPeriods:
      // Both tests are needed: p must be the first period of a year, and that year a whole number
      // of steps from the start year. From 1990 in steps of 5, 1995:01 passes but 1995:02 and
      // 1996:01 do not.
      if (calendar.scheme == kSchemeEveryNYears)
        return FloorMod(p - 1, commonPeriods) == 0 &&
               FloorMod(FloorDiv(p - 1, commonPeriods) - origin, calendar.periods) == 0;
      return ratio == 1 || FloorMod(p - 1, ratio) == 0;
    case PositionKind::kYears:
      return FloorMod(p - origin, calendar.periods) == 0;
    case PositionKind::kDays:
      // Adding 6 turns day numbers that leave 1 on division by 7 into remainder 0, the first day
      // of the week. A count of 5 keeps remainders 0 to 4 and drops 5 and 6.
      if (calendar.scheme == kSchemeDaysPerWeek) return FloorMod(p + 6, 7) < calendar.periods;
      if (calendar.scheme == kSchemeEveryNDays) return FloorMod(p - calendar.base, calendar.periods) == 0;
      // Irregular dates follow no step, so the day is turned into an entry and back; it counts
      // only if the same day returns.
      return PositionOf(calendar, kind, 1, calendar.EntryOfDayNumber(static_cast<std::int32_t>(p))) == p;
    case PositionKind::kEntries:
      break;
  }
  return true;
}

// The plain divisions leave no remainder for positions that IsEntry accepts. With ratio 3 and
// origin 7961, position 23884 gives 7961 - 7961 + 1, entry 1.
int SeriesTrack::EntryAt(long long p, int individual) const {
  long long e = p;
  switch (kind) {
    case PositionKind::kPeriods:
      if (calendar.scheme == kSchemeEveryNYears)
        e = (FloorDiv(p - 1, commonPeriods) - origin) / calendar.periods + 1;
      else
        e = FloorDiv(p - 1, ratio) - origin + 1;
      break;
    case PositionKind::kYears:
      e = (p - origin) / calendar.periods + 1;
      break;
    case PositionKind::kDays:
      e = calendar.scheme == kSchemeEveryNDays ? (p - calendar.base) / calendar.periods + 1
                                               : calendar.EntryOfDayNumber(static_cast<std::int32_t>(p));
      break;
    case PositionKind::kEntries:
      break;
  }
  return calendar.ComposeEntry(static_cast<int>(e), individual);
}

void CopyCalendar::Start(const CalendarScheme& calendar, int firstEntry, int lastEntry) {
  calendar_ = WithFullYear(calendar);
  kind_ = KindOf(calendar_);
  // A first above the last marks the range as empty, so Merge takes over the series' range instead
  // of widening an old one.
  first_ = 0;
  last_ = -1;
  firstIndividual_ = lastIndividual_ = 1;
  subPeriods_ = 1;
  Merge(calendar, firstEntry, lastEntry);
}

// Needs newPeriods to be a multiple of the old count. Positions are made zero-based before
// scaling, so each period maps to the first one inside it: from 4 to 12, 7962 becomes 12 x 7961 /
// 4 + 1 = 23884 and start period 2 becomes 4.
void CopyCalendar::Rescale(int newPeriods) {
  const int old = calendar_.periods;
  first_ = newPeriods * (first_ - 1) / old + 1;
  last_ = newPeriods * (last_ - 1) / old + 1;
  calendar_.startPeriod = static_cast<std::int16_t>((calendar_.startPeriod - 1) * (newPeriods / old) + 1);
  calendar_.periods = newPeriods;
}

void CopyCalendar::Merge(const CalendarScheme& series, int firstEntry, int lastEntry) {
  const CalendarScheme h = WithFullYear(series);
  CalendarScheme& m = calendar_;
  const auto pair = [&](int a, int b) {
    return (m.scheme == a && h.scheme == b) || (m.scheme == b && h.scheme == a);
  };
  const bool compatible = m.scheme == h.scheme || (m.IsUndated() && h.IsUndated()) ||
                          pair(kSchemeDaysPerWeek, kSchemeEveryNDays) ||
                          pair(kSchemeEveryNYears, kSchemePeriodsPerYear);
  // Panel kinds must agree as well, because Walk uses one nesting order for the whole table.
  if (!compatible || m.panelKind != h.panelKind) RaiseError(1838);

  // The range still holds years here and must change together with scheme and kind. The opposite
  // pair needs no branch, since PositionOf places every-n-years series on a periods calendar.
  if (m.scheme == kSchemeEveryNYears && h.scheme == kSchemePeriodsPerYear) {
    // Years become the first period of each year.
    first_ = first_ * h.periods + 1;
    last_ = last_ * h.periods + 1;
    m.scheme = kSchemePeriodsPerYear;
    m.periods = h.periods;
    m.startPeriod = 1;
    kind_ = PositionKind::kPeriods;
  } else if (m.scheme == kSchemeEveryNYears && h.scheme == kSchemeEveryNYears) {
    if (m.periods != h.periods) m.periods = 1;
  } else if (m.scheme == kSchemePeriodsPerYear && h.scheme == kSchemePeriodsPerYear) {
    const int larger = std::max(m.periods, h.periods);
    const int smaller = std::min(m.periods, h.periods);
    // Either order: a count that does not divide the other would put values
    // at wrong dates.
    if (larger % smaller != 0) RaiseError(1838);
    // Only a finer series changes the calendar; a coarser one is spread over it by PositionOf.
    if (h.periods > m.periods) Rescale(h.periods);
  } else if (m.scheme == kSchemeDaysPerWeek && h.scheme == kSchemeDaysPerWeek) {
    m.periods = std::max(m.periods, h.periods);
  } else if (m.scheme == kSchemeEveryNDays && h.scheme == kSchemeEveryNDays) {
    if (m.periods != h.periods) {
      const bool divides = m.periods % h.periods == 0 || h.periods % m.periods == 0;
      m.periods = divides ? std::min(m.periods, h.periods) : 1;
    }
  } else if (pair(kSchemeDaysPerWeek, kSchemeEveryNDays)) {
    // A pair whose product is not 7, such as five days a week with a step of one day, falls back
    // to every single day.
    if (m.periods * h.periods != 7) {
      m.scheme = kSchemeEveryNDays;
      m.periods = 1;
    }
  }

  int fi = 1, li = 1;
  const int p0 = h.PeriodEntryOf(firstEntry, &fi);
  const int p1 = h.PeriodEntryOf(lastEntry, &li);
  // Positions are computed only now, because the branches above may have changed kind_ and the
  // common period count.
  const long long a = PositionOf(h, kind_, m.periods, p0);
  const long long b = PositionOf(h, kind_, m.periods, p1);
  // Kept before first_ and last_ change, since the individual range below needs the same answer.
  const bool empty = first_ > last_;
  first_ = empty ? a : std::min(first_, a);
  last_ = empty ? b : std::max(last_, b);
  if (h.panelKind == kPanelIndividuals) {
    firstIndividual_ = empty ? fi : std::min(firstIndividual_, fi);
    lastIndividual_ = empty ? li : std::max(lastIndividual_, li);
  } else if (h.panelKind == kPanelIntraday) {
    subPeriods_ = std::max(subPeriods_, h.panelSize);
  }
}

SeriesTrack CopyCalendar::Track(const CalendarScheme& series, int firstEntry, int lastEntry) const {
  SeriesTrack t;
  t.calendar = WithFullYear(series);
  t.kind = kind_;
  t.commonPeriods = calendar_.periods;
  if (kind_ == PositionKind::kPeriods && t.calendar.scheme == kSchemePeriodsPerYear) {
    // A quarterly series on a monthly calendar gets 3. Every-n-years series take the other branch,
    // where origin is the start year.
    t.ratio = calendar_.periods / t.calendar.periods;
    t.origin = PeriodOrigin(t.calendar);
  } else {
    t.origin = t.calendar.startYear;
  }
  const int p0 = t.calendar.PeriodEntryOf(firstEntry, &t.firstIndividual);
  const int p1 = t.calendar.PeriodEntryOf(lastEntry, &t.lastIndividual);
  // Intraday series cover all their sub-periods at each position, whichever ones the first and
  // last entry fall on.
  if (t.calendar.panelKind != kPanelIndividuals) {
    t.firstIndividual = 1;
    t.lastIndividual = t.calendar.panelKind == kPanelIntraday ? t.calendar.panelSize : 1;
  }
  t.first = PositionOf(t.calendar, kind_, calendar_.periods, p0);
  t.last = PositionOf(t.calendar, kind_, calendar_.periods, p1);
  return t;
}

bool CopyCalendar::IsEntry(long long p) const {
  switch (kind_) {
    case PositionKind::kDays:
      if (calendar_.scheme == kSchemeDaysPerWeek) return FloorMod(p + 6, 7) < calendar_.periods;
      if (calendar_.scheme == kSchemeEveryNDays) return FloorMod(p - calendar_.base, calendar_.periods) == 0;
      return true;
    case PositionKind::kYears:
      return FloorMod(p - calendar_.startYear, calendar_.periods) == 0;
    default:
      return true;
  }
}

int CopyCalendar::EntryAt(long long p, int individual) const {
  long long e = p;
  switch (kind_) {
    case PositionKind::kPeriods:
      e = p - 1 - PeriodOrigin(calendar_) + 1;
      break;
    case PositionKind::kYears:
      e = (p - calendar_.startYear) / calendar_.periods + 1;
      break;
    case PositionKind::kDays:
      e = calendar_.EntryOfDayNumber(static_cast<std::int32_t>(p));
      break;
    case PositionKind::kEntries:
      break;
  }
  return calendar_.ComposeEntry(static_cast<int>(e), individual);
}

int CopyCalendar::Label(long long p, char* buffer) const {
  char* out = buffer;
  switch (kind_) {
    case PositionKind::kPeriods:
      // Subtracting 1 first keeps the last period in its own year: 23884 with 12 periods gives
      // 23883 / 12 = 1990, remainder 3, so 1990:04.
      Append(out, FloorDiv(p - 1, calendar_.periods), 4);
      *out++ = ':';
      Append(out, FloorMod(p - 1, calendar_.periods) + 1, 2);
      break;
    case PositionKind::kDays: {
      const YearMonthDay d = DayNumberToDate(static_cast<std::int32_t>(p));
      Append(out, d.year, 4);
      *out++ = ':';
      Append(out, d.month, 2);
      *out++ = ':';
      Append(out, d.day, 2);
      break;
    }
    case PositionKind::kYears:
      // Writes the running entry number, not the year: from 1990 in steps of 5, position 2000
      // gives 000003.
      Append(out, (p - calendar_.startYear) / calendar_.periods + 1, 6);
      break;
    case PositionKind::kEntries:
      Append(out, p, 6);
      break;
  }
  *out = '\0';
  return static_cast<int>(out - buffer);
}
