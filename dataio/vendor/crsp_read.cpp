/*
 * Reads securities through the CRSP library and hands them on as series in the target's calendar.
 * Open binds the library, opens the database and picks the library calendar that matches the
 * target dates. NextSeries then walks the requested names and loads each security into one shared
 * record, from which ReadHeader converts the chosen item into a new result series. NextValue steps
 * a cursor through that result's values. The calls must come in this order, because each relies on
 * the handle, record, calendar or result the one before left in the content object.
 */
#include "dataio/vendor/crsp_read.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/vendor/crsp_api.h"
#include "dataio/vendor/vendor_library.h"
#include "dataio/vendor/vendor_settings.h"

// The library's records as 64-bit builds lay them out.
static_assert(offsetof(CrspSetRecord, object) == 8);
// The pointer at 8 takes 8 bytes and the reserved block 120, which puts items at 136. A layout
// that differs stops the build instead of reading the wrong fields.
static_assert(offsetof(CrspSetRecord, items) == 136);
static_assert(offsetof(CrspSeries, type) == 4 && offsetof(CrspSeries, first) == 20 &&
              offsetof(CrspSeries, last) == 24 && offsetof(CrspSeries, calendar) == 32 &&
              offsetof(CrspSeries, values) == 40);
// The 24 reserved words after offset 32 take 96 bytes, so dates falls at 128.
static_assert(offsetof(CrspCalendar, word8) == 8 && offsetof(CrspCalendar, date) == 28 &&
              offsetof(CrspCalendar, dates) == 128);
static_assert(offsetof(CrspObject, word16) == 16);

namespace {

constexpr int kFailed = -1;
constexpr int kSetKind = 10, kSetWanted = 883;
constexpr int kTypeReal4 = 1, kTypeInteger4 = 2, kTypeReal8 = 4;
// Indexes into the record's items; these two kinds skip the price adjustment in ReadHeader.
constexpr int kItemReturn = 1, kItemVolume = 2;

// Pointer types come from the prototypes in crsp_api.h, so a changed prototype carries over to its
// calls here.
struct CrspCalls {
  decltype(&ord_43) open;
  decltype(&ord_83) calendar;
  decltype(&ord_44) load;
  decltype(&ord_193) newSeries;
  decltype(&ord_194) newTranslation;
  decltype(&ord_341) fillTranslation;
  decltype(&ord_284) mark;
  decltype(&ord_343) translate;
  decltype(&ord_376) convertReturns;
  decltype(&ord_377) convert;
  decltype(&ord_174) splitDate;
};

const CrspCalls& LoadCrsp() {
  static VendorLibrary library;
  static CrspCalls calls{};
  // A set open pointer marks a complete table: calls is assigned only after the last entry has
  // been looked up, so a load that breaks off is tried again from the start.
  if (calls.open) return calls;
  RequireVendorLibrary(library, CurrentVendorSettings().crspLibrary);
  CrspCalls b{};
  library.Require(b.open, "ord_43");
  library.Require(b.calendar, "ord_83");
  library.Require(b.load, "ord_44");
  library.Require(b.newSeries, "ord_193");
  library.Require(b.newTranslation, "ord_194");
  library.Require(b.fillTranslation, "ord_341");
  library.Require(b.mark, "ord_284");
  library.Require(b.translate, "ord_343");
  library.Require(b.convertReturns, "ord_376");
  library.Require(b.convert, "ord_377");
  library.Require(b.splitDate, "ord_174");
  calls = b;
  return calls;
}

// The library's calendar for the target calendar; 0 when it has none.
int CalendarIdentifier(const CalendarScheme& c) {
  // A result of 0 makes Open raise 1838. Twelve periods per year give 101, while one day per week
  // and every seven days share 500.
  if (c.panelKind != kPanelNone) return 0;
  if (c.scheme == kSchemePeriodsPerYear) return c.periods == 1 ? 300 : c.periods == 4 ? 310 : c.periods == 12 ? 101 : 0;
  if (c.scheme == kSchemeDaysPerWeek) return c.periods == 5 ? 100 : c.periods == 1 ? 500 : 0;
  if (c.scheme == kSchemeEveryNDays) return c.periods == 7 ? 500 : 0;
  return 0;
}

// The result indexes the record's items, so it must keep the order P R V B A, 0 to 4.
int ItemKind(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'R': return 1;
    case 'V': return 2;
    case 'B': return 3;
    case 'A': return 4;
    default: return 0;
  }
}

}  // namespace

struct DataCRSP::CONTENT {
  int handle = -1;
  CrspSetRecord set{};
  CrspCalendar* calendar = nullptr;
  CrspSeries* result = nullptr;
  const unsigned char* cursor = nullptr;
  int itemKind = 0;
  int requestIndex = -1;
};

DataCRSP::DataCRSP() : content_(std::make_unique<CONTENT>()) {}
// Defined here, where CONTENT is complete; the unique_ptr in the header could not delete it there.
DataCRSP::~DataCRSP() = default;

void DataCRSP::ReadSeries(EDataTarget& target) {
  // Set before the base class runs the read, because Open and NextSeries take their dates and
  // names from the target.
  target_ = &target;
  ESeriesRead::ReadSeries(target);
}

int DataCRSP::Open() {
  CONTENT& c = *content_;
  const CrspCalls& calls = LoadCrsp();
  UNIT* named = UnitTable::FindUnit("CRSP", UnitTable::kWithFileName);
  const std::string root = named ? named->FileName() : std::string();
  // A null root selects the library's default database; the string root keeps the file name alive
  // during the call.
  c.handle = calls.open(named ? root.c_str() : nullptr, kSetKind, &c.set, kSetWanted, "r", 1);
  if (c.handle == kFailed) RaiseError(1803, named ? root : std::string("(the CRSP default database)"), "");
  seriesCount = target_ ? target_->RequestedSeriesCount() : -1;
  // NextSeries increments before it asks, so -1 makes the first request index 0.
  c.requestIndex = -1;
  if (target_) target_->GetTargetDates(targetDates);
  const int identifier = CalendarIdentifier(targetDates);
  if (identifier == 0) RaiseError(1838);
  c.calendar = calls.calendar(c.handle, identifier, 2);
  if (!c.calendar) RaiseError(1838);
  return 1;
}

int DataCRSP::NextSeries(SeriesHeader& header) {
  CONTENT& c = *content_;
  for (;;) {
    if (!target_ || !target_->GetRequestedName(++c.requestIndex)) return 0;
    const std::string name = SharedText();
    std::snprintf(header.name, sizeof header.name, "%s", name.c_str());
    // P10107 gives key 10107 and item 0, R10107 the same key and item 1. A name without digits
    // after the letter gives key 0.
    int key = name.empty() ? 0 : std::atoi(name.c_str() + 1);
    // Success is 0 here, so any other result skips the name, whereas most calls are tested against
    // -1.
    if (LoadCrsp().load(c.handle, kSetKind, &key, 0, &c.set, kSetWanted) == 0) {
      c.itemKind = name.empty() ? 0 : ItemKind(name[0]);
      return 1;
    }
    // The target reports the name it was never offered (1830).
  }
}

int DataCRSP::ReadHeader(SeriesHeader& header) {
  CONTENT& c = *content_;
  const CrspCalls& calls = LoadCrsp();
  fileDates = targetDates;
  // Cleared first, so that after a failed header NextValue returns 0 instead of reading the
  // previous security's values.
  c.result = nullptr;
  c.cursor = nullptr;
  const auto fail = [&header] {
    ReportWarning(1830, header.name);
    return 0;
  };
  CrspSeries* item = c.set.items[c.itemKind];
  if (!item || !item->calendar) return fail();
  CrspSeries* result = nullptr;
  if (calls.newSeries(&result, item->type, item->word8, c.calendar->word8, 2, item->word12, c.calendar, 0) ==
          kFailed ||
      !result)
    return fail();
  if (c.itemKind != kItemReturn && c.itemKind != kItemVolume) {
    // Prices, bids and asks are first adjusted through the security's
    // translation, on the item's own calendar.
    const CrspSeries* prices = c.set.items[0];
    // The last price's index looks up a date in the calendar below, so it must not be negative.
    if (!c.set.object || !prices || !prices->calendar || !prices->calendar->dates || prices->last < 0)
      return fail();
    CrspSeries* adjusted = nullptr;
    void* translation = nullptr;
    if (calls.newSeries(&adjusted, item->type, item->word8, item->calendar->word8, 2, item->word12, item->calendar,
                        0) == kFailed ||
        !adjusted ||
        calls.newTranslation(&translation, 240, 0, c.set.object->word16, 24, 0) == kFailed || !translation ||
        calls.fillTranslation(&c.set, translation, prices->calendar->dates[prices->last], 0, 0, 0) == kFailed ||
        calls.mark(adjusted, 3) == kFailed ||
        calls.translate(item, adjusted, translation, item->first, item->last, 1, 1) == kFailed)
      return fail();
    // From here the conversion reads the adjusted copy; the loaded item stays as the input of the
    // translation.
    item = adjusted;
  }
  result->word8 = item->word8;
  const int converted =
      c.itemKind == kItemReturn ? calls.convertReturns(item, result, 0) : calls.convert(item, result, 0);
  if (converted == kFailed || !result->calendar || !result->values || result->first < 0) return fail();
  int year = 0, month = 0, day = 0;
  calls.splitDate(result->calendar->date, &year, &month, &day);
  // The calendar's date belongs to index 1, hence the -1: if that date is entry 40 and first is
  // 13, the series starts at entry 52.
  fileDates.MoveStart(fileDates.EntryOfYMD(year, month, day) + result->first - 1);
  // Both ends count, so 13 to 24 gives 12; a last before first gives 0.
  observations = std::max(0, result->last - result->first + 1);
  header.commentCount = 0;
  c.result = result;
  const auto* values = static_cast<const unsigned char*>(result->values);
  const auto first = static_cast<std::size_t>(result->first);
  // Element i holds index i, so reading starts at first, not at 0: index 13 lies 52 bytes in for
  // four-byte values and 104 for eight-byte ones. Another type leaves the cursor null, and
  // NextValue then yields NA.
  if (result->type == kTypeReal4 || result->type == kTypeInteger4) c.cursor = values + 4 * first;
  else if (result->type == kTypeReal8) c.cursor = values + 8 * first;
  return 1;
}

int DataCRSP::NextValue() {
  CONTENT& c = *content_;
  if (!c.result) return 0;
  value = NAValue;
  if (!c.cursor) return 1;
  // The cursor is not compared with the end of the series, so the caller must stop after the
  // number of observations ReadHeader set.
  switch (c.result->type) {
    case kTypeReal4: {
      float f = 0;
      std::memcpy(&f, c.cursor, sizeof f);
      value = f;
      c.cursor += sizeof f;
      break;
    }
    case kTypeInteger4: {
      std::int32_t n = 0;
      std::memcpy(&n, c.cursor, sizeof n);
      value = n;
      c.cursor += sizeof n;
      break;
    }
    default: {
      std::memcpy(&value, c.cursor, sizeof value);
      c.cursor += sizeof value;
      break;
    }
  }
  return 1;
}
