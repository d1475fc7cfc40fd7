/*
 * Maintains the stored fields of a calendar and does the arithmetic between panel entries and
 * period entries. New starts go through one 16-bit range check before they are stored, and
 * day-based calendars then get their base recomputed from the same date, since entries are counted
 * from it. Moving a start first turns the entry into a date under the old fields, so that step has
 * to precede the update. Splitting and composing panel entries are inverses and must follow the
 * same layout.
 */
#include "core/calendar/calendar_scheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/calendar/day_numbers.h"
#include "core/calendar/floor_division.h"
#include "core/messages/errors.h"

namespace {

bool FitsInt16(std::int32_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

// The panel size and digit count keep their old values; the panel arithmetic does not read them
// while the kind is kPanelNone.
int CalendarScheme::SetDefault() {
  base = 1;
  panelKind = kPanelNone;
  scheme = kSchemeUndated;
  periods = 1;
  startYear = 2000;
  startPeriod = 1;
  startDay = 1;
  dayTable = nullptr;
  dayTableEntries = 0;
  spare = {0, 0};
  return 1;
}

// The day table is not part of the record. Loading leaves the table of the receiving object in
// place, so an irregular calendar is dated or undated according to what is attached there.
SavedCalendar CalendarScheme::Save() const {
  return {kSavedCalendarMagic, base, panelKind, panelSize, scheme, periods, startYear, startPeriod, startDay};
}

int CalendarScheme::LoadSaved(const SavedCalendar& saved) {
  if (saved[0] != kSavedCalendarMagic) return 0;
  // The words come from files and from the language: a record that would
  // divide by zero or wrap a field is refused like one without the magic.
  const std::int32_t kind = saved[2], size = saved[3], code = saved[4], count = saved[5];
  if (kind < kPanelNone || kind > kPanelIntraday || (kind != kPanelNone && size < 1)) return 0;
  if (code < kSchemeUndated || code > kSchemeIrregular || count < 1) return 0;
  if (code == kSchemeDaysPerWeek && count > 7) return 0;
  if (!FitsInt16(saved[6]) || !FitsInt16(saved[7]) || !FitsInt16(saved[8])) return 0;
  // Fields are written only after the last test, so a refused record cannot leave a half-loaded
  // calendar.
  base = saved[1];
  panelKind = static_cast<std::int16_t>(kind);
  panelSize = size;
  scheme = static_cast<std::int16_t>(code);
  periods = count;
  startYear = static_cast<std::int16_t>(saved[6]);
  startPeriod = static_cast<std::int16_t>(saved[7]);
  startDay = static_cast<std::int16_t>(saved[8]);
  UpdatePanelDigits();
  return 1;
}

void CalendarScheme::UpdatePanelDigits() {
  // The small excess over 1 keeps a logarithm that comes out just below a whole number from losing
  // a digit: 100 gives 3.00001, cut to 3. The panel size must be set before this runs.
  if (panelKind != kPanelNone) panelDigits = static_cast<std::int16_t>(std::trunc(std::log10(panelSize) + 1.00001));
}

bool CalendarScheme::IsUndated() const {
  return scheme == kSchemeUndated || scheme == kSchemeUndatedAlt || (scheme == kSchemeIrregular && !IsDatedIrregular());
}

bool CalendarScheme::IsDatedIrregular() const { return scheme == kSchemeIrregular && dayTable && dayTableEntries > 0; }

bool CalendarScheme::IsDayBased() const {
  return scheme == kSchemeDaysPerWeek || scheme == kSchemeEveryNDays || IsDatedIrregular();
}

int PeriodOfMonthDay(int periods, int year, int month, int day) {
  // When periods are whole months the day does not matter: May in quarters is (5 - 1) / 3 + 1 = 2.
  if (12 % periods == 0) return (month - 1) / (12 / periods) + 1;
  // Other counts scale the days since 1 January. With 52 periods, 1 March 2001 is 59 days in, and
  // 59 * 52 / 365 + 1 gives 9.
  return (DateToDayNumber(year, month, day) - DateToDayNumber(year, 1, 1)) * periods / 365 + 1;
}

void CalendarScheme::DateToPeriod(CalendarDate& date) const {
  // A day of 0 marks a date whose period is already a period, so a second call does not convert it
  // again.
  if (scheme != kSchemePeriodsPerYear || date.day == 0) return;
  date.period = PeriodOfMonthDay(periods, date.year, date.period, date.day);
  date.day = 0;
}

void CalendarScheme::SetStartFields(const CalendarDate& date) {
  // Data files keep these fields in 16 bits: a start past them is refused,
  // never wrapped.
  if (!FitsInt16(date.year) || !FitsInt16(date.period) || !FitsInt16(date.day)) {
    char text[48];
    if (IsDayBased())
      std::snprintf(text, sizeof text, "%d:%02d:%02d", date.year, date.period, date.day);
    else
      std::snprintf(text, sizeof text, "%d:%02d", date.year, date.period);
    RaiseError(2000, text);
  }
  // The base is not updated here; callers set it after this succeeds.
  startYear = static_cast<std::int16_t>(date.year);
  startPeriod = static_cast<std::int16_t>(date.period);
  startDay = static_cast<std::int16_t>(date.day);
}

void CalendarScheme::SetStartDate(CalendarDate date) {
  // The month has to become a period before the fields are stored, or a quarterly calendar would
  // keep a month number as its start period.
  DateToPeriod(date);
  SetStartFields(date);
  if (IsDayBased()) base = DateToDayNumber(startYear, startPeriod, startDay);
}

void CalendarScheme::MoveStart(int entry) {
  CalendarDate date = SplitPanelEntry(entry, nullptr);
  // An undated calendar's year only counts entries beside the serial value
  // in base, which is what places them: it stops at the ends of 16 bits
  // rather than refusing a start a data file can keep.
  if (IsUndated())
    date.year = std::clamp<std::int32_t>(date.year, std::numeric_limits<std::int16_t>::min(),
                                         std::numeric_limits<std::int16_t>::max());
  SetStartFields(date);
  // What base holds depends on the scheme: a day number, the serial value of the new first entry,
  // or 0 where the start year and period place the entries.
  if (IsDayBased())
    base = DateToDayNumber(date.year, date.period, date.day);
  else if (IsUndated())
    base = date.dayNumber;
  else
    base = 0;
}

int CalendarScheme::PeriodEntryOf(int entry, int* index) const {
  int periodEntry = entry;
  int i = 1;
  if (panelKind == kPanelIndividuals) {
    // With panelSize 10, entry 25 is individual 3, entry 5; in the intraday layout it is period 3,
    // sub-period 5. Floored division keeps entries below 1 regular: entry 0 is entry 10 of
    // individual 0.
    i = static_cast<int>(FloorDiv(entry - 1LL, panelSize)) + 1;
    periodEntry = entry - (i - 1) * panelSize;
  } else if (panelKind == kPanelIntraday) {
    periodEntry = static_cast<int>(FloorDiv(entry - 1LL, panelSize)) + 1;
    i = entry - (periodEntry - 1) * panelSize;
  }
  if (index) *index = i;
  return periodEntry;
}

CalendarDate CalendarScheme::SplitPanelEntry(int entry, int* index) const {
  return EntryToDate(PeriodEntryOf(entry, index));
}

// Undoes PeriodEntryOf: individual 3 with entry 5 and panelSize 10 gives 5 + 2 * 10 = 25.
int CalendarScheme::ComposeEntry(int periodEntry, int index) const {
  if (panelKind == kPanelIndividuals) return periodEntry + (index - 1) * panelSize;
  if (panelKind == kPanelIntraday) return index + (periodEntry - 1) * panelSize;
  return periodEntry;
}

// The block number comes first, unlike in ComposeEntry, and one formula serves both panel kinds:
// for intraday calendars first is the period and second the sub-period. Without a panel, first is
// ignored.
int CalendarScheme::JoinPanelEntry(int first, int second) const {
  if (panelKind != kPanelIndividuals && panelKind != kPanelIntraday) return second;
  // The language's individual//entry: 32-bit arithmetic that wraps.
  const auto wrapped = static_cast<std::uint32_t>(second) +
                       (static_cast<std::uint32_t>(first) - 1u) * static_cast<std::uint32_t>(panelSize);
  return static_cast<int>(wrapped);
}

int PanelLagInRange(const CalendarScheme* calendar, int entry, int lag) {
  if (!calendar || calendar->panelKind != kPanelIndividuals) return 1;
  // The position within the individual counts from 0. With panelSize 10, entry 12 is at position
  // 1, so lag 1 stays inside and lag 2 does not. Negative lags look ahead and are caught by the
  // upper bound.
  const long long t = FloorMod(entry - 1LL, calendar->panelSize) - lag;
  return t >= 0 && t < calendar->panelSize ? 1 : 0;
}
