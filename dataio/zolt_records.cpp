/*
 * Translates between 256-byte record images and the header and series entry structs. Small get and
 * put helpers copy each field with memcpy, because fields sit at unaligned offsets such as 6 or
 * 38. Reading accepts the version 4 layout and the older 16-bit one into the same structs, while
 * writing knows version 4 alone, so an old record that is read and written back comes out in
 * version 4 form.
 */
#include "dataio/zolt_records.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/calendar/day_numbers.h"

static_assert(std::endian::native == std::endian::little, "record fields are copied as little-endian");

std::int16_t ZOLTGet16(const std::uint8_t* at) {
  std::int16_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

std::int32_t ZOLTGet32(const std::uint8_t* at) {
  std::int32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

double ZOLTGetDouble(const std::uint8_t* at) {
  double v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Keeps only the low 16 bits: 70000 would be stored as 4464, so the value has to fit the field.
void ZOLTPut16(std::uint8_t* at, std::int32_t value) {
  const auto v = static_cast<std::int16_t>(value);
  std::memcpy(at, &v, sizeof v);
}

void ZOLTPut32(std::uint8_t* at, std::int32_t value) { std::memcpy(at, &value, sizeof value); }

void ZOLTPutDouble(std::uint8_t* at, double value) { std::memcpy(at, &value, sizeof value); }

namespace {

// Old layouts hold links and counts in 16 bits; they are never negative.
std::int32_t Old16(const std::uint8_t* at) { return static_cast<std::uint16_t>(ZOLTGet16(at)); }

}  // namespace

// Version 4 links are 32-bit words at offsets 0 and 4, older ones 16-bit words at 0 and 2. A wrong
// version would join two short links into one number.
std::int32_t ZOLTPreviousLink(const std::uint8_t* record, int version) {
  return version == 4 ? ZOLTGet32(record) : Old16(record);
}

std::int32_t ZOLTNextLink(const std::uint8_t* record, int version) {
  return version == 4 ? ZOLTGet32(record + 4) : Old16(record + 2);
}

// The fourth byte is not checked to be a digit: "ZOL4" gives 4, but an 'A' there gives 17, so a
// caller must compare the result with the versions it can read.
int ZOLTHeader::Version(const std::uint8_t* record) {
  if (std::memcmp(record, "ZOL", 3) != 0) return 0;
  if (record[3] == 'S') return 3;
  return record[3] - '0';
}

// The reset comes first so that fields the old layout does not fill are zero and nothing survives
// from an earlier header. The tag is not taken from the record and stays ZOL4, which is what
// ToRecord writes.
void ZOLTHeader::FromRecord(const std::uint8_t* r, int version) {
  *this = ZOLTHeader();
  if (version == 4) {
    reserved4 = ZOLTGet16(r + 4);
    seriesCount = ZOLTGet32(r + 6);
    reserved10 = ZOLTGet32(r + 10);
    reserved14 = ZOLTGet32(r + 14);
    reserved18 = ZOLTGet32(r + 18);
    recordsInUse = ZOLTGet32(r + 22);
    reserved26 = ZOLTGet32(r + 26);
    firstEntry = ZOLTGet32(r + 30);
    freeHead = ZOLTGet32(r + 34);
    lastEntry = ZOLTGet32(r + 38);
    return;
  }
  // Read as unsigned, bytes FF FF mean 65535 records, not -1.
  recordsInUse = Old16(r + 6);
  reserved26 = ZOLTGet16(r + 8);
  seriesCount = Old16(r + 10);
  firstEntry = Old16(r + 18);
  freeHead = Old16(r + 20);
  lastEntry = Old16(r + 22);
}

// The whole block is cleared first, so bytes 42 to 255 go out as zeros and not as what the buffer
// held before.
void ZOLTHeader::ToRecord(std::uint8_t* r) const {
  std::memset(r, 0, kZOLTRecordBytes);
  std::memcpy(r, tag, 4);
  ZOLTPut16(r + 4, reserved4);
  ZOLTPut32(r + 6, seriesCount);
  ZOLTPut32(r + 10, reserved10);
  ZOLTPut32(r + 14, reserved14);
  ZOLTPut32(r + 18, reserved18);
  ZOLTPut32(r + 22, recordsInUse);
  ZOLTPut32(r + 26, reserved26);
  ZOLTPut32(r + 30, firstEntry);
  ZOLTPut32(r + 34, freeHead);
  ZOLTPut32(r + 38, lastEntry);
}

// The text fields are filled with blanks and carry no terminating null, so they have to be copied
// by length.
void ZOLTSeriesEntry::Clear() {
  previous = next = reserved8 = firstData = count = 0;
  std::memset(name, ' ', sizeof name);
  dates = CalendarScheme();
  std::memset(reserved60, 0, sizeof reserved60);
  commentCount = 0;
  reserved70 = reserved74 = reservedTail = 0;
  std::memset(comments, ' ', sizeof comments);
}

namespace {

// An entry has room for two comments: a stored count of 9 becomes 2 and -1 becomes 0, which keeps
// a loop over the comments inside the array.
std::int16_t ClampComments(std::int32_t n) { return static_cast<std::int16_t>(n < 0 ? 0 : n > 2 ? 2 : n); }

}  // namespace

// The scheme's day table has no place in the record and is not written. Bytes 78 to 85 and 246 to
// 255 belong to no field and stay zero from the memset.
void ZOLTSeriesEntry::ToRecord(std::uint8_t* r) const {
  std::memset(r, 0, kZOLTRecordBytes);
  ZOLTPut32(r + 0, previous);
  ZOLTPut32(r + 4, next);
  ZOLTPut32(r + 8, reserved8);
  ZOLTPut32(r + 12, firstData);
  std::memcpy(r + 16, name, kZOLTNameBytes);
  ZOLTPut32(r + 32, dates.base);
  ZOLTPut16(r + 36, dates.panelKind);
  ZOLTPut32(r + 38, dates.panelSize);
  ZOLTPut16(r + 42, dates.scheme);
  ZOLTPut32(r + 44, dates.periods);
  ZOLTPut16(r + 48, dates.panelDigits);
  ZOLTPut16(r + 50, dates.startYear);
  ZOLTPut16(r + 52, dates.startPeriod);
  ZOLTPut16(r + 54, dates.startDay);
  ZOLTPut32(r + 56, count);
  for (int i = 0; i < 4; ++i) ZOLTPut16(r + 60 + 2 * i, reserved60[i]);
  ZOLTPut16(r + 68, commentCount);
  ZOLTPut32(r + 70, reserved70);
  ZOLTPut32(r + 74, reserved74);
  std::memcpy(r + 86, comments, sizeof comments);
}

void ZOLTSeriesEntry::FromRecord(const std::uint8_t* r) {
  Clear();
  previous = ZOLTGet32(r + 0);
  next = ZOLTGet32(r + 4);
  reserved8 = ZOLTGet32(r + 8);
  firstData = ZOLTGet32(r + 12);
  std::memcpy(name, r + 16, kZOLTNameBytes);
  dates = CalendarScheme();
  dates.base = ZOLTGet32(r + 32);
  dates.panelKind = ZOLTGet16(r + 36);
  dates.panelSize = ZOLTGet32(r + 38);
  dates.scheme = ZOLTGet16(r + 42);
  dates.periods = ZOLTGet32(r + 44);
  dates.panelDigits = ZOLTGet16(r + 48);
  dates.startYear = ZOLTGet16(r + 50);
  dates.startPeriod = ZOLTGet16(r + 52);
  dates.startDay = ZOLTGet16(r + 54);
  count = ZOLTGet32(r + 56);
  for (int i = 0; i < 4; ++i) reserved60[i] = ZOLTGet16(r + 60 + 2 * i);
  commentCount = ClampComments(ZOLTGet16(r + 68));
  reserved70 = ZOLTGet32(r + 70);
  reserved74 = ZOLTGet32(r + 74);
  std::memcpy(comments, r + 86, sizeof comments);
}

void ZOLTSeriesEntry::FromOldRecord(const std::uint8_t* r) {
  Clear();
  previous = Old16(r + 0);
  next = Old16(r + 2);
  firstData = Old16(r + 8);
  // Old names have 8 bytes; the other 8 keep the blanks from Clear, so the name is padded like a
  // version 4 one.
  std::memcpy(name, r + 10, 8);
  const int code = ZOLTGet16(r + 20);
  const int parameter = ZOLTGet16(r + 22);
  const auto year = ZOLTGet16(r + 24), period = ZOLTGet16(r + 26), day = ZOLTGet16(r + 28);
  // Anything but the dated codes stays undated from 1:0:0.
  CalendarScheme& s = dates;
  s = CalendarScheme();
  s.startYear = 1;
  s.startPeriod = 0;
  s.startDay = 0;
  switch (code) {
    case 2:
      s.scheme = kSchemePeriodsPerYear;
      s.periods = parameter;
      s.startYear = year;
      s.startPeriod = period;
      s.startDay = day;
      break;
    case 3:
      if (parameter == 5) {
        s.scheme = kSchemeDaysPerWeek;
        s.periods = 5;
      } else {
        // Whole division turns the parameter into a step in days: 7 gives 1, 2 gives 3 and 1 gives
        // 7. Zero cannot be a divisor and gets a step of 1.
        s.scheme = kSchemeEveryNDays;
        s.periods = parameter != 0 ? 7 / parameter : 1;
      }
      s.startYear = year;
      s.startPeriod = period;
      s.startDay = day;
      // Only code 3 sets a base. It is worked out from the date just read, as no base is read from
      // an old record.
      s.base = DateToDayNumber(year, period, day);
      break;
    case 4:
      s.panelKind = kPanelIndividuals;
      s.panelSize = parameter;
      // Counts decimal digits: 99 gives floor(2.99) = 2 and 100 gives 3. The logarithm needs a
      // positive argument, hence 1 for the rest.
      s.panelDigits = static_cast<std::int16_t>(parameter > 0 ? std::floor(std::log10(parameter) + 1) : 1);
      s.scheme = kSchemeUndatedAlt;
      break;
    default:
      break;
  }
  count = Old16(r + 36);
  commentCount = ClampComments(ZOLTGet16(r + 38));
  std::memcpy(comments[0], r + 48, kZOLTCommentBytes);
  std::memcpy(comments[1], r + 128, kZOLTCommentBytes);
}
