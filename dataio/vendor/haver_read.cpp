/*
 * Lists and reads the series of a Haver database through function pointers bound to the client
 * library at run time. OpenDatabase finds the folder, loads the library and resets the listing;
 * NextSeries then yields a name, ReadHeader takes length and calendar from its record, LoadValues
 * fetches the whole series and NextValue hands it out one value at a time. ReadHeader must come
 * before LoadValues, which sizes its buffer from the observations found there. The library and its
 * entry points are shared by all readers in the process, while CONTENT holds the state of one
 * reader.
 */
#include "dataio/vendor/haver_read.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/app/window_requests.h"
#include "core/calendar/day_numbers.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/vendor/haver_api.h"
#include "dataio/vendor/vendor_library.h"
#include "dataio/vendor/vendor_settings.h"

namespace {

// NextValue compares with this exactly, without a tolerance, and turns a match into NAValue.
constexpr double kHaverMissing = 1.0e9;
constexpr char kNoRoot[] = "Haver Database. Use OPEN HAVER <<root for database>>";

struct HaverCalls {
  decltype(&ord_9) open;
  decltype(&ord_10) close;
  decltype(&ord_5) next;
  decltype(&ord_1) check;
  decltype(&ord_2) info;
  decltype(&ord_3) values;
};

VendorLibrary& Library() {
  static VendorLibrary library;
  return library;
}

HaverCalls& Calls() {
  static HaverCalls calls{};
  return calls;
}

// Loads the library once; error 1803 naming it when it is missing or
// lacks an entry point.
const HaverCalls& LoadHaver() {
  VendorLibrary& l = Library();
  HaverCalls& c = Calls();
  if (c.open) return c;
  RequireVendorLibrary(l, CurrentVendorSettings().haverLibrary);
  // The entries are bound into a local copy and published together. If Require raises halfway,
  // Calls() stays empty, so its open pointer, which doubles as the loaded mark, is set only when
  // all six are there.
  HaverCalls bound{};
  l.Require(bound.open, "ord_9");
  l.Require(bound.close, "ord_10");
  l.Require(bound.next, "ord_5");
  l.Require(bound.check, "ord_1");
  l.Require(bound.info, "ord_2");
  l.Require(bound.values, "ord_3");
  c = bound;
  return c;
}

std::int32_t Word(const unsigned char* record, int offset) {
  std::int32_t w = 0;
  std::memcpy(&w, record + offset, sizeof w);
  return w;
}

// The calendar of a frequency code and start value; other codes leave the
// scheme and periods as they were.
void SetCalendar(int code, int v, CalendarScheme& c) {
  c.panelKind = kPanelNone;
  c.base = 0;
  const auto daily = [&c, v](std::int16_t scheme, int periods) {
    // The start is the date as digits with the year counted from 1900: 1040315 gives 104 + 1900 =
    // 2004, month 3, day 15.
    const int year = v / 10000 + 1900, month = v / 100 % 100, day = v % 100;
    c.scheme = scheme;
    c.periods = periods;
    c.SetStartFields({year, month, day, 0});
    c.base = DateToDayNumber(year, month, day);
  };
  if (code == 10) {
    c.scheme = kSchemePeriodsPerYear;
    c.periods = 1;
    c.SetStartFields({v + 1900, 1, 1, 0});
  } else if (code == 30) {
    c.scheme = kSchemePeriodsPerYear;
    c.periods = 4;
    // The last digit is the quarter: 1043 is the third quarter of 2004. The monthly case below
    // keeps two digits instead, so 10411 is November 2004.
    c.SetStartFields({v / 10 + 1900, v % 10, 1, 0});
  } else if (code == 40) {
    c.scheme = kSchemePeriodsPerYear;
    c.periods = 12;
    c.SetStartFields({v / 100 + 1900, v % 100, 1, 0});
  } else if (code >= 51 && code <= 57) {
    daily(kSchemeEveryNDays, 7);
  } else if (code == 60) {
    daily(kSchemeDaysPerWeek, 5);
  }
}

}  // namespace

// Two positions are kept because there are two ways to find series: current is the name from which
// the library's listing goes on, nextName the index into the target's requests. cursor is the next
// element of values to hand out.
struct DataDLX::CONTENT {
  std::vector<double> values;
  std::size_t cursor = 0;
  char current[kHaverNameBytes] = {};
  int nextName = 0;
  bool open = false;
};

DataDLX::DataDLX() : content_(std::make_unique<CONTENT>()) {}

DataDLX::~DataDLX() {
  if (content_->open) Calls().close();
}

void DataDLX::ReadSeries(EDataTarget& target) {
  target_ = &target;
  ESeriesRead::ReadSeries(target);
}

int DataDLX::OpenDatabase(std::string& root) {
  seriesCount = target_ ? target_->RequestedSeriesCount() : -1;
  content_->nextName = 0;
  // OPEN HAVER names the database over the setting.
  UNIT* haver = UnitTable::FindUnit("HAVER", UnitTable::kWithFileName);
  root = haver ? haver->FileName() : CurrentVendorSettings().haverRoot;
  // Tested before the library is loaded, so a missing folder is reported even where the library is
  // not installed.
  if (IsBlankString(root.c_str())) return 1;
  const HaverCalls& calls = LoadHaver();
  if (calls.open(root.c_str()) != 0) return 2;
  // Set only after the library has accepted the database; Close and the destructor call the
  // library's close only when this is true.
  content_->open = true;
  content_->current[0] = '\0';
  return 0;
}

int DataDLX::Open() {
  std::string root;
  const int failure = OpenDatabase(root);
  if (failure == 1) RaiseError(1803, kNoRoot, "");
  if (failure == 2) RaiseError(1803, root, "");
  return 1;
}

int DataDLX::OpenForBrowser() {
  std::string root;
  const int failure = OpenDatabase(root);
  if (failure == 1) Requests().Alert("No Haver Database to Open\nUse OPEN HAVER <<root for database>>");
  if (failure == 2) Requests().Alert(("Can't open Haver data base " + root).c_str());
  return failure == 0 ? 1 : 0;
}

int DataDLX::NextSeries(SeriesHeader& header) {
  CONTENT& c = *content_;
  // A requested count of -1 means that no series were named, so the names come from the database
  // itself; otherwise the target's list is followed in its order.
  if (target_ && target_->RequestedSeriesCount() == -1) {
    char next[kHaverNameBytes] = {};
    if (Calls().next(0, c.current, next) != 0) return 0;
    // The last byte is forced to zero because the name is then used as a C string, here and as the
    // start of the next listing call.
    next[sizeof next - 1] = '\0';
    std::memcpy(c.current, next, sizeof next);
    SetSharedText(c.current);
    std::snprintf(header.name, sizeof header.name, "%s", c.current);
    char description[kHaverNameBytes] = {};
    return Calls().check(0, c.current, description, 80) == 0 ? 1 : 0;
  }
  if (!target_ || !target_->GetRequestedName(c.nextName)) return 0;
  // Advanced only after a name was found, so a call past the end of the list keeps giving 0.
  ++c.nextName;
  std::snprintf(header.name, sizeof header.name, "%s", SharedText());
  return 1;
}

int DataDLX::ReadHeader(SeriesHeader& header) {
  alignas(8) unsigned char record[kHaverRecordBytes] = {};
  if (Calls().info(0, header.name, record) != 0) {
    ReportWarning(1830, header.name);
    return 0;
  }
  // One byte longer than the field and zeroed, so a description that fills all 82 bytes still ends
  // in a zero.
  char description[kHaverDescriptionBytes + 1] = {};
  std::memcpy(description, record + kHaverRecordDescription, kHaverDescriptionBytes);
  header.commentCount = 0;
  header.AddComment(description);
  const int count = Word(record, kHaverRecordCount);
  // A count past the cap is a damaged record, not a reason to allocate.
  if (count > kMaxVendorCount) {
    ReportWarning(1830, header.name);
    return 0;
  }
  // A negative count becomes 0, which would otherwise turn into a huge size in LoadValues.
  observations = std::max(0, count);
  SetCalendar(Word(record, kHaverRecordFrequency), Word(record, kHaverRecordStart), fileDates);
  return 1;
}

int DataDLX::LoadValues(SeriesHeader& header) {
  CONTENT& c = *content_;
  // The library writes the whole series: as many values as its record says.
  c.values.assign(static_cast<std::size_t>(observations), NAValue);
  c.cursor = 0;
  int first = 0, last = 0;
  if (Calls().values(0, header.name, &first, &last, c.values.data()) != 0) {
    // A failed request is never passed off as data.
    std::fill(c.values.begin(), c.values.end(), NAValue);
    ReportWarning(1830, header.name);
  }
  // Also 1 after a failed request: the series keeps its length and calendar and reads as all NA.
  return 1;
}

int DataDLX::NextValue() {
  CONTENT& c = *content_;
  if (c.cursor >= c.values.size()) return 0;
  value = c.values[c.cursor++];
  if (value == kHaverMissing) value = NAValue;
  return 1;
}

void DataDLX::Close() {
  if (!content_->open) return;
  // Cleared first, so a later Close or the destructor does not close the database again.
  content_->open = false;
  Calls().close();
}
