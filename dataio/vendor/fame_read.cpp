/*
 * Reads series from a FAME database in steps: Open starts the library and opens the database,
 * NextSeries picks an object, ReadHeader gets its attributes, dates and count, LoadValues fetches
 * the whole range and NextValue hands it out one value at a time. The steps share CONTENT, so
 * LoadValues relies on the type, range and count the last header read left there. LoadValuesOf
 * runs the last three steps for one named object. Close, or the destructor after an error, gives
 * back the database and the connection.
 */
#include "dataio/vendor/fame_read.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/vendor/fame_library.h"
#include "dataio/vendor/fame_names.h"
#include "dataio/vendor/vendor_library.h"

namespace {

constexpr int kEndOfListing = 13;  // also: no such object
constexpr int kFameReadFameSeries = 1;
constexpr int kTypeNumeric = 1, kTypeBoolean = 3, kFameReadTypePrecision = 5;
constexpr int kFameReadFrequencyCase = 232;
constexpr int kReadOnly = 1;
constexpr int kMaxTextLength = 1 << 20;

// Counts from the library pass through here before they size a buffer; a negative one would turn
// into a huge size once cast to size_t.
int CheckedCount(const char* function, const char* what, int n) {
  if (n < 0 || n > kMaxVendorCount) RaiseError(1901, std::string(function) + " gave " + what + " " + std::to_string(n));
  return n;
}

// Class 1, type 5, frequency 129 is accepted; the same object with frequency 0 is not.
bool IsReadableSeries(int objectClass, int type, int frequency) {
  return objectClass == kFameReadFameSeries && (type == kTypeNumeric || type == kTypeBoolean || type == kFameReadTypePrecision) &&
         frequency != 0;
}

// The object's attributes as cfmwhat reports them.
struct FameObject {
  int objectClass = 0, type = 0, frequency = 0, basis = 0, observed = 0;
  int firstYear = 0, firstPeriod = 0, lastYear = 0, lastPeriod = 0;
  std::string description, documentation;
};

// cfmdlen and cfmwhat; the status of cfmdlen comes back to the caller.
int DescribeObject(int dbKey, const char* name, FameObject& o) {
  const FameCalls& f = Fame();
  int status = 0, descriptionLength = 0, documentationLength = 0;
  f.dlen(&status, dbKey, name, &descriptionLength, &documentationLength);
  if (status != 0) return status;
  CheckedCount("cfmdlen", "a text length of", descriptionLength);
  CheckedCount("cfmdlen", "a text length of", documentationLength);
  if (descriptionLength > kMaxTextLength || documentationLength > kMaxTextLength)
    RaiseError(1901, std::string("cfmdlen gave a text length above ") + std::to_string(kMaxTextLength));
  // Blank-filled to the lengths given, with room for a terminator.
  std::vector<char> description(static_cast<std::size_t>(descriptionLength) + 1, ' ');
  std::vector<char> documentation(static_cast<std::size_t>(documentationLength) + 1, ' ');
  description.back() = documentation.back() = '\0';
  int cy = 0, cm = 0, cd = 0, my = 0, mm = 0, md = 0;
  f.what(&status, dbKey, name, &o.objectClass, &o.type, &o.frequency, &o.basis, &o.observed, &o.firstYear,
         &o.firstPeriod, &o.lastYear, &o.lastPeriod, &cy, &cm, &cd, &my, &mm, &md, description.data(),
         documentation.data());
  CheckFAMEStatus("cfmwhat", status);
  // Set again after the call, which may have written over the last byte; the strings built next
  // stop there at the latest.
  description.back() = documentation.back() = '\0';
  o.description = description.data();
  o.documentation = documentation.data();
  return 0;
}

// The range of the object and its observation count (-1 when the library
// gives none, which CheckedCount refuses).
int SetRange(const FameObject& o, int range[3]) {
  // Copies go in because the call takes addresses; the object's own dates stay as cfmwhat gave
  // them. Frequency 232 starts at period 1 whatever first period was reported, and SetCalendar
  // makes the same choice so that dates and values agree.
  int firstYear = o.firstYear, firstPeriod = o.frequency == kFameReadFrequencyCase ? 1 : o.firstPeriod;
  int lastYear = o.lastYear, lastPeriod = o.lastPeriod;
  int count = -1, status = 0;
  Fame().srng(&status, o.frequency, &firstYear, &firstPeriod, &lastYear, &lastPeriod, range, &count);
  return count;
}

// The comment line of a text: 79 characters without surrounding blanks.
std::string CommentOf(const std::string& text) { return TrimBoth(text.c_str(), 79); }

struct CalendarRow {
  int low, high;
  std::int16_t scheme;
  std::int32_t periods;
};

// Both ends of a row belong to it and the rows don't overlap. Frequency 129 gives 12 periods a
// year and 20 gives steps of 7 days; one that falls between rows, such as 10, keeps the undated
// scheme.
constexpr CalendarRow kCalendarRows[] = {
    {8, 8, kSchemeEveryNDays, 1},           {9, 9, kSchemeDaysPerWeek, 5},
    {16, 22, kSchemeEveryNDays, 7},         {32, 32, kSchemePeriodsPerYear, 36},
    {64, 77, kSchemeEveryNDays, 14},        {128, 128, kSchemePeriodsPerYear, 24},
    {129, 129, kSchemePeriodsPerYear, 12},  {144, 145, kSchemePeriodsPerYear, 6},
    {160, 162, kSchemePeriodsPerYear, 4},   {192, 203, kSchemePeriodsPerYear, 1},
    {204, 209, kSchemePeriodsPerYear, 2},
};

// The start fields depend on the scheme: an undated series holds just its first period, a
// periods-per-year one year and period, a day-based one a full date. Frequency 129 starting in
// 1990, period 3, gives 12 periods and start fields 1990, 3, 1, 0.
void SetCalendar(const FameObject& o, CalendarScheme& c) {
  c.scheme = kSchemeUndatedAlt;
  c.periods = 0;
  for (const CalendarRow& row : kCalendarRows) {
    if (o.frequency >= row.low && o.frequency <= row.high) {
      c.scheme = row.scheme;
      c.periods = row.periods;
    }
  }
  c.panelKind = kPanelNone;
  c.panelSize = 1;
  const int firstPeriod = o.frequency == kFameReadFrequencyCase ? 1 : o.firstPeriod;
  if (c.scheme == kSchemeUndatedAlt) {
    c.periods = 1;
    c.SetStartFields({0, firstPeriod, 0, 0});
    c.base = 1;
  } else if (c.scheme == kSchemePeriodsPerYear) {
    c.SetStartFields({o.firstYear, firstPeriod, 1, 0});
    c.base = 0;
  } else {
    // Day-based schemes need a real day, so year and period become a FAME date first and that date
    // then becomes year, month and day. The base is the day number of the same day.
    const FameCalls& f = Fame();
    int status = 0, date = 0, year = 0, month = 0, day = 0;
    f.pdat(&status, o.frequency, &date, o.firstYear, firstPeriod);
    CheckFAMEStatus("cfmpdat", status);
    f.datd(&status, o.frequency, date, &year, &month, &day);
    CheckFAMEStatus("cfmdatd", status);
    c.SetStartFields({year, month, day, 0});
    c.base = DateToDayNumber(year, month, day);
  }
}

}  // namespace

struct DataFAME::CONTENT {
  int dbKey = 0;
  bool dbOpen = false;
  // -1 means no connection; Open then uses cfmopdb instead of cfmopdc.
  int connectionKey = -1;
  int type = 0;
  int range[3] = {0, 0, 0};
  // The name the database is asked for, which differs from the header's name when the name table
  // maps it.
  char objectName[65] = {};
  // The values of the object read, in its own element type.
  std::vector<std::uint64_t> real8;
  std::vector<std::uint32_t> word4;  // four-byte reals and integers
  std::size_t count = 0;
  // Index of the next value NextValue hands out; it never passes count.
  std::size_t taken = 0;
  bool useNameTable = false;
  int nextName = 0;
};

DataFAME::DataFAME() : content_(std::make_unique<CONTENT>()) {}

DataFAME::~DataFAME() {
  // Unwinding from an error: statuses are no longer reported.
  CONTENT& c = *content_;
  int status = 0;
  // The database goes before the connection it may have been opened over, as in Close.
  if (c.dbOpen) Fame().cldb(&status, c.dbKey);
  if (c.connectionKey != -1) Fame().clcn(&status, c.connectionKey);
}

void DataFAME::SetSpecification(const char* text) {
  if (!text || !*text) return;
  LoadFAME();
  std::string parts[4];
  int part = 0;
  for (const char* p = text; *p; ++p) {
    // Only the first three bars split, so a password may hold bars itself: "s|h|u|a|b" gives the
    // password "a|b".
    if (*p == '|' && part < 3) ++part;
    else parts[part] += *p;
  }
  int status = 0, key = -1;
  Fame().opcn(&status, &key, parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), parts[3].c_str());
  CheckFAMEStatus("cfmopcn", status);
  content_->connectionKey = key;
}

void DataFAME::ReadSeries(EDataTarget& target) {
  // Set before the read starts, because NextSeries ends at once without a target.
  target_ = &target;
  ESeriesRead::ReadSeries(target);
}

int DataFAME::Open() {
  CONTENT& c = *content_;
  c.useNameTable = PrepareFAMENameTable() != 0;
  if (!LoadFAME()) return 0;
  // The database is opened by name, never as a file of the unit.
  std::string name = unit ? unit->FileName() : std::string();
  if (unit) unit->Close();
  if (c.connectionKey == -1) {
    // Trailing blanks of the name shrink to one before the closing quote.
    const std::string trimmed = TrimRight(name.c_str(), 0);
    name = "\"" + trimmed + (trimmed.size() < name.size() ? " " : "") + "\"";
  }
  int status = 0, key = 0;
  if (c.connectionKey == -1) Fame().opdb(&status, &key, name.c_str(), kReadOnly);
  else Fame().opdc(&status, &key, name.c_str(), kReadOnly, c.connectionKey);
  CheckFAMEStatus(c.connectionKey == -1 ? "cfmopdb" : "cfmopdc", status);
  c.dbKey = key;
  c.dbOpen = true;
  // Starts the listing of all names that NextSeries walks with cfmnxwc when no series were
  // requested.
  Fame().inwc(&status, c.dbKey, "?");
  seriesCount = 100000;
  c.nextName = 0;
  return 1;
}

int DataFAME::NextSeries(SeriesHeader& header) {
  CONTENT& c = *content_;
  // -1 stands for no particular request: the database's own listing is walked. Otherwise the
  // requested names are taken in order, and whether they exist shows only in ReadHeader.
  if (target_ && target_->RequestedSeriesCount() == -1) {
    for (;;) {
      char name[256] = {};
      int status = 0, objectClass = 0, type = 0, frequency = 0;
      Fame().nxwc(&status, c.dbKey, name, &objectClass, &type, &frequency);
      if (status == kEndOfListing) return 0;
      // Any other failure would repeat for ever.
      CheckFAMEStatus("cfmnxwc", status);
      name[sizeof name - 1] = '\0';
      if (!IsReadableSeries(objectClass, type, frequency)) continue;
      std::snprintf(header.name, sizeof header.name, "%s", name);
      // Listed names are already FAME names, so the name table is not consulted.
      std::snprintf(c.objectName, sizeof c.objectName, "%s", name);
      SetSharedText(header.name);
      return 1;
    }
  }
  if (!target_ || !target_->GetRequestedName(c.nextName)) return 0;
  ++c.nextName;
  // GetRequestedName leaves the name in the shared text; it is copied before other calls can
  // replace that.
  const std::string requested = SharedText();
  std::snprintf(header.name, sizeof header.name, "%s", requested.c_str());
  const FAMENameEntry* entry = c.useNameTable ? FindFAMEName(requested.c_str()) : nullptr;
  std::snprintf(c.objectName, sizeof c.objectName, "%s", entry ? entry->fameName : requested.c_str());
  return 1;
}

int DataFAME::ReadHeader(SeriesHeader& header) { return ReadObject(header, false); }

int DataFAME::ReadObject(SeriesHeader& header, bool missingIsError) {
  CONTENT& c = *content_;
  // Cleared first, so that after a return of 0 NextValue has nothing left to give from the object
  // before.
  c.taken = c.count = 0;
  FameObject o;
  const int status = DescribeObject(c.dbKey, c.objectName, o);
  if (status == kEndOfListing && !missingIsError) {
    ReportWarning(1830, c.objectName);
    observations = 0;
    return 0;
  }
  CheckFAMEStatus("cfmdlen", status);
  // At most two comment lines follow, description before documentation; an empty text adds none.
  header.commentCount = 0;
  for (const std::string* text : {&o.description, &o.documentation}) {
    const std::string line = CommentOf(*text);
    if (!line.empty()) header.AddComment(line.c_str());
  }
  // The listing skips such objects, but a requested name can still lead to one.
  if (!IsReadableSeries(o.objectClass, o.type, o.frequency)) {
    char found[96];
    std::snprintf(found, sizeof found, "object with class = %d,  type = %d,  frequency = %d", o.objectClass, o.type,
                  o.frequency);
    RaiseError(1840, "legal ZOLT time series from FAME data base", found);
  }
  // An object without a first date has no range to ask for; it counts as empty, not as an error.
  if (o.firstYear == -1 || o.firstPeriod == -1) {
    observations = 0;
    return 0;
  }
  const int count = SetRange(o, c.range);
  fileDates.panelKind = kPanelNone;
  SetCalendar(o, fileDates);
  observations = CheckedCount("cfmsrng", "an observation count of", count);
  c.type = o.type;
  c.count = static_cast<std::size_t>(observations);
  return 1;
}

int DataFAME::LoadValues(SeriesHeader& /*header*/) {
  CONTENT& c = *content_;
  // Type, range and count are those ReadHeader asked the library for.
  c.taken = 0;
  c.real8.clear();
  c.word4.clear();
  void* buffer = nullptr;
  // The buffer must match the element size the library writes: eight bytes for precision, four for
  // numeric and boolean.
  if (c.type == kFameReadTypePrecision) {
    c.real8.assign(c.count, 0);
    buffer = c.real8.data();
  } else {
    c.word4.assign(c.count, 0);
    buffer = c.word4.data();
  }
  int status = 0;
  Fame().rrng(&status, c.dbKey, c.objectName, c.range, buffer, 0, nullptr);
  CheckFAMEStatus("cfmrrng_f", status);
  return 1;
}

int DataFAME::LoadValuesOf(const char* name, double* values, int count) {
  CONTENT& c = *content_;
  std::snprintf(c.objectName, sizeof c.objectName, "%s", name);
  SeriesHeader header;
  // An object without dates has nothing to read.
  if (!ReadObject(header, true)) return 1;
  LoadValues(header);
  // With 10 values asked for and 4 observations, values[0] to values[3] are set and the rest keep
  // what they held.
  const int n = std::min(count, observations);
  for (int i = 0; i < n && NextValue(); ++i) values[i] = value;
  // Values past the count asked for are let go.
  c.real8 = {};
  c.word4 = {};
  c.count = c.taken = 0;
  return 1;
}

// Missing values are recognised on the raw bits or integer, before anything is rounded or
// converted, and become NAValue. A boolean is passed on as its number, with 253, 254 and 255 taken
// as missing.
int DataFAME::NextValue() {
  CONTENT& c = *content_;
  if (c.taken >= c.count) return 0;
  const std::size_t i = c.taken++;
  if (c.type == kFameReadTypePrecision) {
    const std::uint64_t bits = c.real8[i];
    value = std::bit_cast<double>(bits);
    for (unsigned long long missing : kFameMissingReal8)
      if (bits == missing) value = NAValue;
  } else if (c.type == kTypeBoolean) {
    const auto n = static_cast<std::int32_t>(c.word4[i]);
    value = n;
    for (int missing : kFameMissingInteger)
      if (n == missing) value = NAValue;
  } else {
    const std::uint32_t bits = c.word4[i];
    value = std::bit_cast<float>(bits);
    for (unsigned missing : kFameMissingReal4)
      if (bits == missing) value = NAValue;
  }
  // Handing out the last value empties the buffers and sets both counters to 0, so the next call
  // returns 0.
  if (c.taken == c.count) {
    c.real8 = {};
    c.word4 = {};
    c.count = c.taken = 0;
  }
  return 1;
}

void DataFAME::Close() {
  CONTENT& c = *content_;
  int status = 0;
  if (c.dbOpen) {
    // Marked closed before the call: if its status raises an error, the destructor does not close
    // the database a second time, yet still closes the connection. The connection key below is
    // cleared early for the same reason.
    c.dbOpen = false;
    Fame().cldb(&status, c.dbKey);
    CheckFAMEStatus("cfmcldb", status);
  }
  if (c.connectionKey != -1) {
    const int key = c.connectionKey;
    c.connectionKey = -1;
    Fame().clcn(&status, key);
    CheckFAMEStatus("cfmclcn", status);
  }
}
