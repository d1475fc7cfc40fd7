/*
 * Writes series into a FAME database, each as one object replaced as a whole. BeginFile opens or
 * creates the database, and BeginSeries sizes a buffer and works out the frequency and starting
 * period. WriteValue only fills the buffer; EndSeries deletes an object of the same name, makes
 * the new one, adds its texts and writes the values in a single call. EndFile closes the database,
 * and the destructor does so if the copy ended early. The content object carries the open key and
 * the current series between these calls.
 */
#include "dataio/vendor/fame_copy.h"

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "core/calendar/calendar_conversion.h"
#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/read_records.h"
#include "dataio/vendor/fame_library.h"

namespace {

constexpr int kEntryEmpty = -32765;  // a range end the source does not give
constexpr int kFrequencyCase = 232;
constexpr int kOpenUpdate = 4, kOpenCreate = 3;
constexpr int kNoSuchFile = 23;
constexpr int kFameSeries = 1, kTypePrecision = 5, kBasisDaily = 1, kObservedEnd = 4;

// Periods per year with a frequency code of their own.
struct PeriodRow {
  int periods, frequency;
};
// Other counts have their frequency made by the library: 3 periods per year has no row and goes to
// MadeFrequency(225, 3).
constexpr PeriodRow kPeriodRows[] = {{1, 203}, {2, 209}, {4, 162}, {6, 145}, {12, 129}, {24, 128}, {36, 32}};

int MadeFrequency(int base, int units) {
  int status = 0, frequency = 0;
  Fame().pfrq(&status, &frequency, base, units, 0, 0);
  CheckFAMEStatus("cfmpfrq", status);
  return frequency;
}

}  // namespace

struct CopyFAME::CONTENT {
  std::size_t cursor = 0;
  bool noValues = false;
  int dbKey = 0;
  bool dbOpen = false;
  std::string description, documentation;
  // Room for 64 characters and the terminator; BeginSeries cuts longer names.
  char objectName[65] = {};
  int frequency = 0;
  int startYear = 0, startPeriod = 0, endYear = 0, endPeriod = 0;
  int count = 0;
  int range[3] = {0, 0, 0};
  std::vector<double> values;
};

CopyFAME::CopyFAME() : content_(std::make_unique<CONTENT>()) {}

CopyFAME::~CopyFAME() {
  int status = 0;
  // The status is dropped, since a destructor must not raise an error. With no database open the
  // library is not called at all.
  if (content_->dbOpen) Fame().cldb(&status, content_->dbKey);
}

void CopyFAME::BeginFile() {
  CONTENT& c = *content_;
  LoadFAME();
  const UNIT* u = dynamic_cast<const UNIT*>(unit);
  const std::string name = u ? u->FileName() : std::string();
  int status = 0, key = 0;
  // Append keeps an existing database and adds to it; without it the code goes straight to the
  // create mode.
  if (u && (u->Mode() & unitmode::kAppend)) {
    Fame().opdb(&status, &key, name.c_str(), kOpenUpdate);
    if (status == 0) {
      c.dbKey = key;
      c.dbOpen = true;
      return;
    }
    // Only a missing database is made anew: creating over a file that is
    // not a FAME database would destroy it.
    if (status != kNoSuchFile) CheckFAMEStatus("cfmopdb", status);
  }
  Fame().opdb(&status, &key, name.c_str(), kOpenCreate);
  CheckFAMEStatus("cfmopdb", status);
  c.dbKey = key;
  c.dbOpen = true;
}

void CopyFAME::BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) {
  CONTENT& c = *content_;
  std::snprintf(c.objectName, sizeof c.objectName, "%s", info.name);
  // Either end missing, or an end before the start, means no values; the object is still made,
  // with its texts.
  c.noValues = info.firstWrite == kEntryEmpty || info.lastWrite == kEntryEmpty || info.lastWrite < info.firstWrite;
  // Both ends are written: entries 5 to 16 make 12 values.
  c.count = c.noValues ? 0 : info.lastWrite - info.firstWrite + 1;
  c.values.assign(static_cast<std::size_t>(c.count), 0.0);
  c.cursor = 0;
  c.description = header.commentCount >= 1 ? header.comments[0] : "";
  c.documentation = header.commentCount >= 2 ? header.comments[1] : "";
  // An empty series still needs a valid entry to date its object from, so it uses entry 1.
  const int first = c.noValues ? 1 : info.firstWrite;
  CalendarScheme moved;
  MakeCalendarStartingAt(first, info.calendar, moved);
  // A calendar FAME has no frequency for is written undated, never with
  // the dates of the series before it.
  c.frequency = kFrequencyCase;
  // For an undated series the entry number stands in the year's place and the period stays -1.
  // These defaults must be set before SetFAMEDates, which returns early when it finds no
  // frequency.
  c.startYear = first;
  c.startPeriod = -1;
  SetFAMEDates(first, moved);
}

void CopyFAME::WriteValue(const double* value) {
  CONTENT& c = *content_;
  // Values beyond the announced range are dropped, which keeps the buffer at the count EndSeries
  // checks.
  if (c.cursor >= c.values.size()) return;
  // The NA marker is a bit pattern, so it is copied bit for bit; a numeric conversion would give a
  // different double.
  c.values[c.cursor++] = IsNA(*value) ? std::bit_cast<double>(kFameWrittenNA) : *value;
}

void CopyFAME::EndSeries(const CopySeriesInfo& /*info*/) {
  CONTENT& c = *content_;
  const FameCalls& f = Fame();
  int status = 0, objectClass = 0, type = 0, frequency = 0, fy = 0, fp = 0, ly = 0, lp = 0;
  // Serves only to learn whether the object exists: status 0 leads to its deletion, and any other
  // status is taken as absent.
  f.osiz(&status, c.dbKey, c.objectName, &objectClass, &type, &frequency, &fy, &fp, &ly, &lp);
  if (status == 0) {
    f.dlob(&status, c.dbKey, c.objectName);
    CheckFAMEStatus("cfmdlob", status);
  }
  f.nwob(&status, c.dbKey, c.objectName, kFameSeries, c.frequency, kTypePrecision, kBasisDaily, kObservedEnd);
  CheckFAMEStatus("cfmnwob", status);
  // The texts go to the object just made, so a replaced object keeps them.
  if (!c.description.empty()) {
    f.sdes(&status, c.dbKey, c.objectName, c.description.c_str());
    CheckFAMEStatus("cfmsdes", status);
  }
  if (!c.documentation.empty()) {
    f.sdoc(&status, c.dbKey, c.objectName, c.documentation.c_str());
    CheckFAMEStatus("cfmsdoc", status);
  }
  if (c.noValues) return;
  c.endYear = c.endPeriod = -1;
  // The range call takes these by pointer, so it gets copies. The end goes in as -1, leaving start
  // and count to define the range.
  int startYear = c.startYear, startPeriod = c.startPeriod, count = c.count;
  f.srng(&status, c.frequency, &startYear, &startPeriod, &c.endYear, &c.endPeriod, c.range, &count);
  CheckFAMEStatus("cfmsrng", status);
  // The library reads as many values as the range spans.
  if (count != c.count)
    RaiseError(1901, "cfmsrng gave a range of " + std::to_string(count) + " values for " + std::to_string(c.count));
  // No missing-value table is passed, because WriteValue has already put the NA marker in place.
  f.wrng(&status, c.dbKey, c.objectName, c.range, c.values.data(), 0, nullptr);
  CheckFAMEStatus("cfmwrng_f", status);
  c.values = {};
}

void CopyFAME::EndFile() {
  CONTENT& c = *content_;
  if (!c.dbOpen) return;
  // Cleared before the close is checked, so an error raised here does not make the destructor
  // close the same key again.
  c.dbOpen = false;
  int status = 0;
  Fame().cldb(&status, c.dbKey);
  CheckFAMEStatus("cfmcldb", status);
}

void CopyFAME::SetFAMEDates(int firstEntry, const CalendarScheme& calendar) {
  CONTENT& c = *content_;
  if (calendar.panelKind == kPanelIntraday) {
    const int b = calendar.panelSize;
    // The panel size is periods per day, tried from the coarsest unit down: 8 gives 24 / 8 = 3
    // units of base 228, 48 gives 1440 / 48 = 30 of base 227. A size of 7 divides none of the
    // three and stays undated.
    if (b > 0 && 24 % b == 0) c.frequency = MadeFrequency(228, 24 / b);
    else if (b > 0 && 1440 % b == 0) c.frequency = MadeFrequency(227, 1440 / b);
    else if (b > 0 && 86400 % b == 0) c.frequency = MadeFrequency(226, 86400 / b);
    else return;  // undated, as BeginSeries left it
    c.startYear = calendar.startYear;
    c.startPeriod = firstEntry;
    return;
  }
  int n = calendar.periods;
  switch (calendar.scheme) {
    case kSchemeUndated:
    case kSchemeUndatedAlt:
      return;
    case kSchemePeriodsPerYear: {
      c.frequency = 0;
      for (const PeriodRow& row : kPeriodRows)
        if (row.periods == n) c.frequency = row.frequency;
      if (c.frequency == 0) c.frequency = MadeFrequency(225, n);
      c.startYear = FullYear(calendar.startYear);
      // Year and period already have the form FAME wants, so this case skips the date conversion
      // at the end.
      c.startPeriod = calendar.startPeriod;
      return;
    }
    case kSchemeDaysPerWeek:
      c.frequency = 9;
      break;
    case kSchemeEveryNDays: {
      // 0 Sunday to 6 Saturday.
      const int weekday = DayOfWeek(FullYear(calendar.startYear), calendar.startPeriod, calendar.startDay) % 7;
      if (n == 1) c.frequency = 8;
      else if (n == 7) c.frequency = 16 + weekday;
      else if (n == 14) c.frequency = 64 + weekday;
      else return;  // undated, as BeginSeries left it
      break;
    }
    default:
      return;
  }
  const FameCalls& f = Fame();
  const int year = FullYear(calendar.startYear);
  int status = 0, date = 0;
  f.ddat(&status, c.frequency, &date, year, calendar.startPeriod, calendar.startDay);
  // Two-week periods from one weekday can run in either of two alternating weeks. If the start
  // date does not fit the first, the code 7 higher is tried, 74 after 67, and only the second
  // status is checked.
  if (status != 0 && calendar.scheme == kSchemeEveryNDays && n == 14) {
    c.frequency += 7;
    f.ddat(&status, c.frequency, &date, year, calendar.startPeriod, calendar.startDay);
  }
  CheckFAMEStatus("cfmddat", status);
  // Replaces the undated defaults with the year and period that contain the start date in the
  // chosen frequency.
  f.datp(&status, c.frequency, date, &c.startYear, &c.startPeriod);
  CheckFAMEStatus("cfmdatp", status);
}
