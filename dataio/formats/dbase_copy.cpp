/*
 * Gathers a table in memory and writes it as a dBase file once the last row is in. BeginFile sizes
 * the field table, WriteSeriesName describes each column, and BeginRow adds a row of missing cells
 * that the cell writers then fill. Nothing goes out before EndFile, because the header comes first
 * in the file and needs the record count, unique field names and number widths that depend on the
 * values of a whole column. EndFile therefore settles names, widths and offsets in that order,
 * then writes the header and the records from the same field table.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/formats/dbase_table.h"

namespace {

// The header length, 32 bytes a field and 33 more, is 16-bit; so is the
// record length.
constexpr long kMostFields = 2046;
constexpr long kMostRecordBytes = 65535;
// One less than the 11 bytes a field's name takes in the header, so a zero byte follows even the
// longest name.
constexpr std::size_t kFieldNameLength = 10;
constexpr int kDecimals = 6;
// dBase marks a live record with a blank (a deleted one with "*").
constexpr unsigned char kRecordFlag = ' ';

// What became of a value in its field.
enum class Written { kWhole, kFewerDigits, kBlank };

// Values of one field that were not written whole: their count and the
// first of them.
struct Losses {
  long count = 0;
  std::string first;
  // Only the first value is turned into text; later ones just raise the count.
  void Add(double value) {
    if (count++ > 0) return;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", value);
    first = shown;
  }
};

}  // namespace

void CopyDBF::AdjustOptions(CopyOptions& options) { options.organization = kCopyColumns; }

// The field limit follows from the 16-bit header length: 2046 fields give 32 * 2046 + 33 = 65505,
// one more would give 65537. Row 0 holds the headings, so the record count expected is one less
// than the rows; it only reserves room, and the header takes the count of rows really begun.
void CopyDBF::BeginFile(std::int32_t rows, std::int32_t columns) {
  if (columns > kMostFields) RaiseError(1501, "field count", static_cast<long>(columns), 0L, kMostFields);
  content_ = CONTENT();
  content_.records = rows > 1 ? rows - 1 : 0;
  content_.table.resize(static_cast<std::size_t>(columns > 0 ? columns : 0));
  content_.cells.reserve(static_cast<std::size_t>(content_.records) * content_.table.size());
  out_.Bind(unit);
}

CopyDBF::FIELD* CopyDBF::Field(std::int32_t column) {
  if (column < 0 || column >= static_cast<std::int32_t>(content_.table.size())) return nullptr;
  return &content_.table[static_cast<std::size_t>(column)];
}

// Null in the heading row, before the first record and for an unknown column, so the writers drop
// such cells. The pointer lasts only until BeginRow, whose resize may move the cells.
CopyDBF::CELL* CopyDBF::Cell(std::int32_t column) {
  if (content_.row < 1 || content_.written < 1 || !Field(column)) return nullptr;
  const std::size_t record = static_cast<std::size_t>(content_.written - 1);
  return &content_.cells[record * content_.table.size() + static_cast<std::size_t>(column)];
}

// The full name is kept in `series` for warnings, while the field gets its first ten characters in
// upper case. A name that is empty or all blanks marks the date column.
void CopyDBF::WriteSeriesName(std::int32_t column, const char* name, std::int32_t kind, std::int32_t width,
                              const CalendarScheme* dates) {
  FIELD* f = Field(column);
  if (!f) return;
  std::size_t n = name ? std::strlen(name) : 0;
  while (n > 0 && name[n - 1] == ' ') --n;
  f->series.assign(name ? name : "", n);
  n = std::min(n, kFieldNameLength);
  std::memset(f->name, 0, sizeof f->name);
  for (std::size_t i = 0; i < n; ++i) f->name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  f->length = width;
  f->decimals = 0;
  if (n == 0) {
    if (dates) calendar = *dates;
    std::strcpy(f->name, "DATE");
    f->series = "DATE";
    // Only a calendar counted in days, and not a panel, gives a full date for a 'D' field; other
    // dates are stored as text.
    const bool byDays = calendar.scheme == kSchemeDaysPerWeek || calendar.scheme == kSchemeEveryNDays;
    f->type = calendar.panelKind == kPanelNone && byDays ? 'D' : 'C';
    if (f->type == 'D') f->length = 8;
  } else if (kind == 8 || kind == 9) {
    f->type = 'N';
    // A picture's width ("%12.2lf") is the field's length.
    if (numberFormat.size() > 1 && numberFormat[0] == '%' && std::isdigit(static_cast<unsigned char>(numberFormat[1]))) {
      // For "%12.2lf" the conversion stops at the point and gives 12. A given length also keeps
      // LayOutNumbers from measuring the column.
      const int given = std::atoi(numberFormat.c_str() + 1);
      if (given > 0) {
        f->length = given;
        f->lengthGiven = true;
      }
    }
  } else {
    f->type = 'C';
  }
  // The header stores a field's length in one byte.
  f->length = std::clamp(f->length, 1, 255);
}

void CopyDBF::BeginRow(std::int32_t row) {
  content_.row = row;
  if (row < 1) return;
  content_.cells.resize(content_.cells.size() + content_.table.size(), CELL{NAValue});
  ++content_.written;
}

// The cell holds an index into `texts`; a negative index means that its number counts instead.
// `right` marks the text of a number, which is set against the field's right edge and may not be
// cut.
void CopyDBF::PutText(std::int32_t column, std::string text, bool right) {
  CELL* cell = Cell(column);
  if (!cell) return;
  cell->text = static_cast<std::int32_t>(content_.texts.size());
  content_.texts.push_back({std::move(text), right});
}

void CopyDBF::WriteLabel(std::int32_t, std::int32_t column, const char* text) { PutText(column, text ? text : "", false); }

// Text that is empty or too wide gives way to the plain value. The length tested here precedes
// LayOutNumbers, which may still change it, so EndFile tests the width again.
void CopyDBF::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                 std::int32_t) {
  const FIELD* f = Field(column);
  std::string shown = text ? text : "";
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  if (!f || shown.empty() || shown.size() > static_cast<std::size_t>(f->length))
    return IsNA(value) ? WriteNA(row, column) : WriteReal(row, column, value, nullptr);
  PutText(column, shown, true);
}

void CopyDBF::WriteReal(std::int32_t, std::int32_t column, double value, const char*) {
  if (CELL* cell = Cell(column)) *cell = CELL{value};
}

void CopyDBF::WriteInteger(std::int32_t, std::int32_t column, std::int32_t value) {
  PutText(column, std::to_string(value), true);
}

void CopyDBF::WriteEmpty(std::int32_t, std::int32_t column) {
  if (CELL* cell = Cell(column)) *cell = CELL{NAValue};
}

// A 'D' field takes eight digits: "95-3-31" becomes "19950331". Years below 200 count from 1900,
// so 100 means 2000. A date that doesn't split into three numbers is written as a label.
void CopyDBF::WriteDate(std::int32_t row, std::int32_t column, const char* date) {
  const FIELD* f = Field(column);
  int year = 0, month = 0, day = 0;
  char s1 = 0, s2 = 0;
  if (f && f->type == 'D' && date && std::sscanf(date, "%d%c%d%c%d", &year, &s1, &month, &s2, &day) == 5) {
    if (year < 200) year += 1900;
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return PutText(column, text, false);
  }
  WriteLabel(row, column, date);
}

void CopyDBF::NameFields() {
  std::set<std::string> natural, taken;
  std::map<std::string, const FIELD*> firstWith;
  // Every field's own name is collected first, so a numbered name can't take one that a later
  // field has: PRICE, PRICE, PRICE1 become PRICE, PRICE2, PRICE1.
  for (const FIELD& f : content_.table) natural.insert(f.name);
  for (FIELD& f : content_.table) {
    const std::string name = f.name;
    if (taken.insert(name).second) {
      firstWith.emplace(name, &f);
      continue;
    }
    // Numbered within the ten characters, clear of every name a field has
    // or would have had.
    std::string numbered;
    for (int k = 1;; ++k) {
      const std::string suffix = std::to_string(k);
      // The name is shortened to make room for the number: a second CONSUMPTIO becomes CONSUMPTI1.
      numbered = name.substr(0, std::min(name.size(), kFieldNameLength - suffix.size())) + suffix;
      if (!natural.count(numbered) && !taken.count(numbered)) break;
    }
    // Numbered names avoid all the fields' own names, so a clash is with an earlier field that
    // kept its name, and `firstWith` has an entry for it.
    ReportWarning(1866, firstWith[name]->series, f.series, name, numbered);
    taken.insert(numbered);
    std::memset(f.name, 0, sizeof f.name);
    std::memcpy(f.name, numbered.data(), numbered.size());
  }
}

void CopyDBF::LayOutNumbers() {
  const std::size_t fields = content_.table.size();
  std::vector<double> values;
  for (std::size_t j = 0; j < fields; ++j) {
    FIELD& f = content_.table[j];
    if (f.type != 'N' || f.lengthGiven) {
      // Six decimals, fewer where the whole part needs the room.
      f.numbers = DBaseNumberLayout{DBaseNumberLayout::Form::kFixed, f.length, kDecimals};
      // Two places are left for a digit and the point: a length of 5 gives 3 decimals, a length of
      // 1 gives none.
      if (f.type == 'N') f.decimals = std::clamp(f.length - 2, 0, kDecimals);
      continue;
    }
    values.clear();
    // Cells lie record by record, so a step of `fields` walks down one column. Cells with text are
    // not measured.
    for (std::size_t at = j; at < content_.cells.size(); at += fields) {
      const CELL& cell = content_.cells[at];
      if (cell.text < 0 && !IsNA(cell.number) && std::isfinite(cell.number)) values.push_back(cell.number);
    }
    f.numbers = ChooseNumberLayout(values);
    f.length = f.numbers.length;
    f.decimals = f.numbers.decimals;
  }
}

void CopyDBF::WriteHeader() {
  CONTENT& c = content_;
  // Byte 0 of a record is its flag. Lengths 8 and 12 give offsets 1 and 9, and the final offset,
  // 21, is the record length.
  std::size_t offset = 1;
  for (FIELD& f : c.table) {
    f.offset = offset;
    offset += static_cast<std::size_t>(f.length);
  }
  if (static_cast<long>(offset) > kMostRecordBytes)
    RaiseError(1501, "record length", static_cast<long>(offset), 1L, kMostRecordBytes);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  out_.Put8(3);
  // The year is stored as years since 1900, which is how tm_year counts: 2024 is 124.
  out_.Put8(static_cast<unsigned>(today.tm_year) & 0xFF);
  out_.Put8(static_cast<unsigned>(today.tm_mon + 1));
  out_.Put8(static_cast<unsigned>(today.tm_mday));
  out_.Put32(static_cast<std::uint32_t>(c.written));
  out_.Put16(static_cast<unsigned>(32 * c.table.size() + 33));
  out_.Put16(static_cast<unsigned>(offset));
  for (int i = 0; i < 20; ++i) out_.Put8(0);
  for (const FIELD& f : c.table) {
    out_.PutBytes(f.name, 11);
    out_.Put8(static_cast<unsigned char>(f.type));
    for (int i = 12; i < 16; ++i) out_.Put8(0);
    out_.Put8(static_cast<unsigned>(f.length));
    out_.Put8(static_cast<unsigned>(f.decimals));
    for (int i = 18; i < 32; ++i) out_.Put8(0);
  }
  out_.Put8(0x0D);
}

void CopyDBF::EndFile() {
  CONTENT& c = content_;
  NameFields();
  LayOutNumbers();
  WriteHeader();
  const std::size_t fields = c.table.size();
  std::size_t recordLength = 1;
  for (const FIELD& f : c.table) recordLength += static_cast<std::size_t>(f.length);
  std::vector<unsigned char> record(recordLength, ' ');
  std::vector<Losses> blank(fields), fewerDigits(fields);
  for (std::size_t at = 0; at < c.cells.size(); at += fields) {
    // Blanking the record each time clears the previous one's text and lets a skipped or missing
    // value stay blank.
    std::fill(record.begin(), record.end(), ' ');
    record[0] = kRecordFlag;
    for (std::size_t j = 0; j < fields; ++j) {
      const FIELD& f = c.table[j];
      const CELL& cell = c.cells[at + j];
      const auto length = static_cast<std::size_t>(f.length);
      unsigned char* field = record.data() + f.offset;
      std::string text;
      bool right = true;
      if (cell.text >= 0) {
        const TEXT& t = c.texts[static_cast<std::size_t>(cell.text)];
        text = t.text;
        right = t.right;
        // A number's text wider than its field is no number there.
        if (right && text.size() > length) {
          blank[j].Add(std::strtod(text.c_str(), nullptr));
          continue;
        }
      } else if (!IsNA(cell.number) && std::isfinite(cell.number)) {
        text = f.numbers.Text(cell.number);
        if (text.empty()) {
          blank[j].Add(cell.number);
          continue;
        }
        if (!KeepsValue(text, cell.number)) fewerDigits[j].Add(cell.number);
      }
      // Labels longer than the field are cut at its end. A number of 4 characters in a field of 12
      // starts at byte 8.
      const std::size_t n = std::min(text.size(), length);
      std::memcpy(field + (right ? length - n : 0), text.data(), n);
    }
    out_.PutBytes(record.data(), record.size());
    out_.MaybeFlush();
  }
  out_.Put8(0x1A);
  out_.Flush();
  // Losses are reported once per field, not per value.
  for (std::size_t j = 0; j < fields; ++j) {
    const FIELD& f = c.table[j];
    if (fewerDigits[j].count > 0) ReportWarning(1865, fewerDigits[j].count, f.name, static_cast<long>(f.length));
    if (blank[j].count > 0) ReportWarning(1854, blank[j].count, f.name, static_cast<long>(f.length), blank[j].first);
  }
}
