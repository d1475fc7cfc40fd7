#pragma once
// Calendars: the mapping between entry numbers of series and dates. Plain
// records, passed by pointer or copied by value; nothing here allocates.
#include <array>
#include <cstdint>
#include <string>

// Scheme codes of CalendarScheme::scheme.
inline constexpr std::int16_t kSchemeUndated = 0;
inline constexpr std::int16_t kSchemeUndatedAlt = 1;  // treated as undated everywhere
inline constexpr std::int16_t kSchemePeriodsPerYear = 2;
inline constexpr std::int16_t kSchemeDaysPerWeek = 3;
inline constexpr std::int16_t kSchemeEveryNDays = 4;
inline constexpr std::int16_t kSchemeEveryNYears = 5;
inline constexpr std::int16_t kSchemeIrregular = 6;

// Panel kinds of CalendarScheme::panelKind.
inline constexpr std::int16_t kPanelNone = 0;
inline constexpr std::int16_t kPanelIndividuals = 1;  // blocks of panelSize entries per individual
inline constexpr std::int16_t kPanelIntraday = 2;     // each period split into panelSize sub-periods

inline constexpr std::int32_t kSavedCalendarMagic = 52719;

// A date as entries and typed texts give it. Years below 100 are read as
// 19xx where an operation says so. The fields are wider than a calendar's
// start fields, so entries past the year 32767 keep their real dates; only
// a calendar's start must fit 16 bits (SetStartDate and MoveStart refuse
// one that does not).
struct CalendarDate {
  std::int32_t year = 0;
  // Month for day-based schemes, period for periods-per-year schemes, 0 when
  // a typed text held a single number.
  std::int32_t period = 0;
  // Day of the month; 1 for periods-per-year dates made here; 0 once a
  // month and day were turned into a period.
  std::int32_t day = 0;
  // Undated calendars: the entry's serial value; typed texts: the first
  // number read. The dated branches of EntryToDate leave it 0.
  std::int32_t dayNumber = 0;
};

// The stored calendar: magic, base, panel kind, panel size, scheme, periods,
// start year, start period, start day.
using SavedCalendar = std::array<std::int32_t, 9>;

// One row of the frequency table: code letter, description (rows that take
// the periods value hold a %ld), and whether it takes that value.
struct FrequencyRow {
  const char* code;
  const char* description;
  bool takesNumber;
};

inline constexpr std::array<FrequencyRow, 13> kFrequencyTable{{
    {"U", "Undated", false},
    {"A", "Annual", false},
    {"S", "Semi-Annual", false},
    {"Q", "Quarterly", false},
    {"M", "Monthly", false},
    {"i", "%ld/Year", true},
    {"D", "Daily(%ld)", true},
    {"7", "Daily(7)", false},
    {"W", "Weekly", false},
    {"B", "BiWeekly", false},
    {"i", "%ld-Day", true},
    {"i", "%ld-Year", true},
    {"i", "Irregular", false},
}};

struct CalendarScheme {
  // Day number of entry 1 for days-per-week, every-n-days and dated
  // irregular calendars; serial value of entry 1 for undated ones.
  std::int32_t base = 1;
  std::int16_t panelKind = kPanelNone;
  std::int32_t panelSize = 1;
  std::int16_t scheme = kSchemeUndated;
  // Periods per year, days per week (1-7, counted from Monday), n days or
  // n years; 1 otherwise.
  std::int32_t periods = 1;
  std::int16_t panelDigits = 1;  // decimal digits of panelSize, for zero-padded labels
  std::int16_t startYear = 2000;
  std::int16_t startPeriod = 1;
  std::int16_t startDay = 1;
  // Irregular calendars: dayTable[i] is the day number of entry i (element 0
  // unused), ascending, for entries 1 .. dayTableEntries; entries outside
  // continue one day apart from its ends. Owned by whoever attached it; the
  // calendar is undated while either field is unset.
  const double* dayTable = nullptr;
  std::int32_t dayTableEntries = 0;
  std::array<std::int32_t, 2> spare{0, 0};  // carried along by copies, never read here

  int SetDefault();
  SavedCalendar Save() const;
  // 0 and nothing changed for a record without the magic or with fields no
  // calendar can have; else 1.
  int LoadSaved(const SavedCalendar& saved);
  void UpdatePanelDigits();

  bool IsUndated() const;
  bool IsDatedIrregular() const;
  // Schemes whose base is the day number of entry 1.
  bool IsDayBased() const;

  // These raise error 2000 when the date's year, period or day does not fit
  // the 16-bit start fields, and then leave the calendar unchanged.
  void SetStartFields(const CalendarDate& date);
  void SetStartDate(CalendarDate date);
  void DateToPeriod(CalendarDate& date) const;
  void MoveStart(int entry);

  // Panel layout.
  CalendarDate SplitPanelEntry(int entry, int* index) const;
  int PeriodEntryOf(int entry, int* index) const;
  int ComposeEntry(int periodEntry, int index) const;
  int JoinPanelEntry(int first, int second) const;

  // Entries and dates of period entries.
  CalendarDate EntryToDate(int entry) const;
  int EntryOfDate(const CalendarDate& date) const;
  int EntryOfYMD(int year, int month, int day) const;
  int EntryOfYearPeriod(int year, int period) const;
  int EntryOfDayNumber(std::int32_t dayNumber) const;
  int PeriodOfEntry(int entry) const;

  // Day spans: [start, end) in day numbers. Irregular calendars have none
  // (error 1503).
  void DateSpan(const CalendarDate& date, double& start, double& end) const;
  int DayCount(int entry) const;
  int CountWeekday(int entry, int weekday) const;
  double ObservationsPerYear() const;
  int PeriodsFitMonths() const;

  // Labels and frequency texts.
  int FrequencyClass() const;
  std::string FrequencyText(bool codeOnly) const;
  std::string FormatEntryDate(int entry, bool asDate) const;
  std::string EntryToText(int entry, bool asDate) const;
  int DateLabelWidth(bool asDate) const;
  std::string DescribeRange(int first, int last, int mode) const;

  // Reads a typed date: -1 for a blank text, 0 for a malformed one, 1 with
  // the date (and the panel index when asked) filled in.
  int ParseDate(const char* text, CalendarDate& date, int* index) const;
};

// 1 when the calendar is null or not a panel, or when entry - lag stays with
// the same individual; else 0.
int PanelLagInRange(const CalendarScheme* calendar, int entry, int lag);

// The period of a periods-per-year calendar that holds a month and day.
int PeriodOfMonthDay(int periods, int year, int month, int day);
