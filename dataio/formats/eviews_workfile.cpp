/*
 * Reads the series of an EViews workfile as table columns headed by their names, after a date
 * column when the frequency gives a calendar. Open decodes the header, walks the directory once to
 * check the series blocks and find the last row held, and sets the table's shape. NextCell walks
 * the directory again: NextSeries leaves a name in the shared text and the byte position at that
 * series' values, which ReadField takes eight bytes at a time. The position in bytes_ must
 * therefore not be moved between the cells of a series.
 */
#include "dataio/formats/eviews_workfile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/shared_text.h"

namespace {

constexpr const char* kWorkfile = "EViews WF1";
constexpr std::int64_t kEviewsWorkfileEntryBytes = 70;
constexpr std::int64_t kBlockHeadBytes = 22;
constexpr int kSeriesType = 44;

std::int32_t Int32At(const unsigned char* p) { return LoadOrdered<std::int32_t>(p, kSwapLittleEndian); }
std::int16_t Int16At(const unsigned char* p) { return LoadOrdered<std::int16_t>(p, kSwapLittleEndian); }

// The calendar of a workfile's frequency code and start fields.
CalendarScheme WorkfileCalendar(int frequency, int startYear, int startPeriod, int startMonth) {
  CalendarScheme c;
  const auto periodsPerYear = [&](int periods) {
    c.scheme = kSchemePeriodsPerYear;
    c.periods = periods;
    // A start period outside the year falls back to 1: with 4 periods, 4 is kept and 5 becomes 1.
    c.SetStartFields({startYear, startPeriod >= 1 && startPeriod <= periods ? startPeriod : 1, 1, 0});
    c.base = 0;
  };
  const auto daysPerWeek = [&](int days) {
    c.scheme = kSchemeDaysPerWeek;
    c.periods = days;
    const int month = startMonth >= 1 && startMonth <= 12 ? startMonth : 1;
    // For these frequencies startPeriod is used as the day of the month.
    const int day = startPeriod >= 1 && startPeriod <= 31 ? startPeriod : 1;
    c.SetStartFields({startYear, month, day, 0});
    c.base = DateToDayNumber(startYear, month, day);
  };
  switch (frequency) {
    case 0: periodsPerYear(1); break;
    case 1: periodsPerYear(4); break;
    case 2: periodsPerYear(12); break;
    case 7: periodsPerYear(2); break;
    case 3: daysPerWeek(1); break;
    case 4: daysPerWeek(5); break;
    case 5: daysPerWeek(7); break;
    default: break;  // undated
  }
  return c;
}

}  // namespace

void DataWF1::Refuse() {
  if (unit) unit->Close();
  RaiseError(1819, kWorkfile);
}

int DataWF1::Open() {
  content_ = CONTENT();
  CONTENT& c = content_;
  char signature[24];
  const unsigned char* head = nullptr;
  // The 22 bytes compared include the NUL after the 21 characters, so a longer text with the same
  // beginning is refused.
  if (!bytes_.Attach(unit) || !bytes_.Read(signature, sizeof signature) ||
      std::memcmp(signature, "New MicroTSP Workfile", 22) != 0 || !(head = bytes_.Take(144)))
    Refuse();
  // Offsets below count from the start of the file.
  const auto at = [&](int offset) { return head + (offset - 24); };
  // The stored offset counts from the end of the 24-byte signature. It is widened before the
  // addition, so the sum cannot overflow.
  c.directory = static_cast<std::int64_t>(Int32At(at(80))) + 24;
  c.entriesLeft = Int32At(at(114));
  c.frequency = Int16At(at(122));
  c.startPeriod = Int16At(at(126));
  c.startYear = static_cast<std::int16_t>(Int32At(at(128)) & 0xFFFF);
  c.startMonth = Int16At(at(132));
  c.observations = Int32At(at(140));
  // The directory must lie within the file.
  if (c.directory < 0 || c.entriesLeft < 0 || c.observations < 0 ||
      c.observations > std::numeric_limits<int>::max() - 1 || c.directory > bytes_.Size() ||
      c.entriesLeft > (bytes_.Size() - c.directory) / kEviewsWorkfileEntryBytes)
    Refuse();

  // Every series block is checked now, and the rows end at the last
  // observation any series holds: the rows after it hold nothing. A file
  // of n bytes may fill up to n rows (dates and values); more would be
  // rows made from nothing.
  std::int64_t lastHeld = 0;
  // This pass leaves directory and entriesLeft as they are, because NextSeries starts from them
  // again.
  for (std::int64_t i = 0; i < c.entriesLeft; ++i) {
    bool series = false;
    if (!ReadEntry(c.directory + i * kEviewsWorkfileEntryBytes, series)) Refuse();
    if (series) lastHeld = std::max(lastHeld, c.last);
  }
  c.rows = lastHeld;
  if (c.rows > bytes_.Size()) Refuse();

  fileDates = WorkfileCalendar(c.frequency, c.startYear, c.startPeriod, c.startMonth);
  hasDateColumn = !fileDates.IsUndated();
  observations = static_cast<int>(c.rows);
  // One more than the observations, for the names in row 0.
  rows = observations + 1;
  // Counts entries of every type, so it is an upper limit: NextCell gives a column to series
  // alone.
  columns = static_cast<int>(c.entriesLeft) + (hasDateColumn ? 1 : 0);
  topRow = 0;
  organization = kOrganizeColumns;
  optionFlags = 1;
  dateOrderSet = false;
  labelMode = 1;
  // The calendar comes from the header: no dates to look for.
  layoutKnown = true;
  cellsClassified = true;
  c.row = 0;
  c.column = 0;
  c.atName = true;
  return 1;
}

int DataWF1::ExpectedRows() { return static_cast<int>(content_.rows) + 1; }

// False means that the entry or its block cannot be read or breaks the range checks; a readable
// entry of another type returns true with series false. After a series, the shared text holds its
// name, first and last its observation range, and the byte position stands at its first value.
bool DataWF1::ReadEntry(std::int64_t at, bool& series) {
  CONTENT& c = content_;
  unsigned char entry[kEviewsWorkfileEntryBytes];
  if (!bytes_.Seek(at) || !bytes_.Read(entry, sizeof entry)) return false;
  series = Int16At(entry + 64) == kSeriesType;
  if (!series) return true;
  // The name ends where the type field begins, NUL or not.
  const char* name = reinterpret_cast<const char*>(entry + 24);
  SetSharedText(std::string(name, strnlen(name, 64 - 24)));
  // Taken as unsigned, so a block beyond 2 GB keeps a positive offset.
  const std::int64_t block = static_cast<std::uint32_t>(Int32At(entry + 16));
  unsigned char head[kBlockHeadBytes];
  if (!bytes_.Seek(block) || !bytes_.Read(head, sizeof head)) return false;
  c.first = Int32At(head + 4);
  c.last = Int32At(head + 16);
  // The observations must lie within 1..N, their values within the file.
  return c.first >= 1 && c.last >= c.first && c.last <= c.observations && c.last - c.first + 1 <= bytes_.Left() / 8;
}

bool DataWF1::NextSeries() {
  CONTENT& c = content_;
  while (c.entriesLeft > 0) {
    --c.entriesLeft;
    bool series = false;
    if (!ReadEntry(c.directory, series)) Refuse();
    // The directory position is kept apart from the byte position, which has to stay at the values
    // of the series just found.
    c.directory += kEviewsWorkfileEntryBytes;
    if (series) return true;
  }
  return false;
}

int DataWF1::ReadField() {
  const unsigned char* p = bytes_.Take(8);
  if (!p) Refuse();
  const double x = LoadOrdered<double>(p, kSwapLittleEndian);
  // Both 1e-37 and what IsNA accepts become the one missing value.
  value = x == 1e-37 || IsNA(x) ? NAValue : x;
  return 1;
}

int DataWF1::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = content_;
  // Rows 1 to c.rows of the dates come first, without a label cell. When they run out, the column
  // moves to 1 and control falls through to the first series name. An undated file starts with a
  // series in column 0.
  if (hasDateColumn && c.column == 0) {
    // The generated date column.
    if (++c.row <= c.rows) {
      row = static_cast<int>(c.row);
      column = 0;
      SetSharedText(fileDates.EntryToText(row, true));
      return kind = kReadYearPeriodDate;
    }
    ++c.column;
    c.atName = true;
  }
  if (c.atName) {
    if (!NextSeries()) return kind = kReadEndOfData;
    c.atName = false;
    // One before the first observation, since the row is raised before each value: a series over 3
    // to 5 starts at 2 and gives rows 3, 4 and 5. Rows outside its range get no cell.
    c.row = c.first - 1;
    row = 0;
    column = static_cast<int>(c.column);
    return kind = kReadLabel;
  }
  ReadField();
  row = static_cast<int>(++c.row);
  column = static_cast<int>(c.column);
  // After the last observation the next call looks for a new name instead of reading on past the
  // block's values.
  if (c.row >= c.last) {
    ++c.column;
    c.atName = true;
  }
  return kind = kReadReal;
}
