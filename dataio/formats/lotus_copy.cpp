/*
 * Writes a table as binary records: a prologue with the sheet's extent, one record per cell and an
 * end record. Each cell writer calls CellHeader, which widens the extent kept in content_ to take
 * in the cell, and then puts a body of the declared length. BeginFile must come first, as it binds
 * the output; EndFile lays the prologue over the start again with the final extent.
 */
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/calendar/day_numbers.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/formats/lotus_worksheet.h"
#include "dataio/formats/spreadsheet_dates.h"

namespace {

constexpr unsigned kInteger = 13, kNumber = 14, kLabel = 15;
// Numbers show in the General format (special format 1), every digit they
// hold; integers with no decimals.
constexpr unsigned kGeneral = 0x71, kGeneralInteger = 0x00, kLabelFormat = 0xF5, kDateFormat = 0x72;
// Cell addresses are 16-bit.
constexpr long kMostCells = 65536;
constexpr std::size_t kMostLabel = 240;

// Takes a count, not an index: 65536 passes because its last index, 65535, still fits 16 bits.
void CheckAddress(const char* what, long count) {
  if (count > kMostCells) RaiseError(1501, what, count, 0L, kMostCells);
}

}  // namespace

// The result is 18 bytes whatever the extent, so EndFile can overwrite the first one without
// touching the cells.
std::vector<unsigned char> CopyWKS::Prologue() const {
  // RANGE holds last indexes: 10 rows give 9, and an empty table gives 0 rather than wrapping
  // around.
  const auto last = [](std::int32_t n) { return static_cast<unsigned>(n > 0 ? n - 1 : 0); };
  std::vector<unsigned char> b = {0, 0, 2, 0, 0x04, 0x04,  // BOF, version 0x0404
                                  6, 0, 8, 0, 0, 0, 0, 0};  // RANGE from A1 to ...
  const unsigned column = last(content_.columns), row = last(content_.rows);
  for (unsigned v : {column, row}) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8));
  }
  return b;
}

void CopyWKS::BeginFile(std::int32_t rows, std::int32_t columns) {
  CheckAddress("row count", rows);
  CheckAddress("column count", columns);
  content_.rows = rows;
  content_.columns = columns;
  out_.Bind(unit);
  const std::vector<unsigned char> prologue = Prologue();
  out_.PutBytes(prologue.data(), prologue.size());
}

bool CopyWKS::HoldsTable(std::int32_t rows, std::int32_t columns) const {
  return rows <= kMostCells && columns <= kMostCells;
}

void CopyWKS::CellHeader(unsigned type, unsigned length, unsigned format, std::int32_t row, std::int32_t column) {
  // Checked before the extent grows or a byte goes out; adding 1 turns the index into a count.
  CheckAddress("row", row + 1L);
  CheckAddress("column", column + 1L);
  if (row + 1 > content_.rows) content_.rows = row + 1;
  if (column + 1 > content_.columns) content_.columns = column + 1;
  out_.Put16(type);
  out_.Put16(length);
  out_.Put8(format);
  out_.Put16(static_cast<unsigned>(column));
  out_.Put16(static_cast<unsigned>(row));
}

void CopyWKS::WriteNumber(std::int32_t row, std::int32_t column, double value, unsigned format) {
  // The 13 bytes are 5 for format, column and row, and 8 for the double.
  CellHeader(kNumber, 13, format, row, column);
  // Missing values as the pattern with the sign and every exponent bit set.
  const bool missing = IsNA(value) || !std::isfinite(value);
  out_.PutDouble(missing ? std::bit_cast<double>(0xFFF0000000000000ULL) : value);
  out_.MaybeFlush();
}

void CopyWKS::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  WriteNumber(row, column, value, kGeneral);
}

void CopyWKS::WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) {
  // The integer record has a signed 16-bit body, so 40000 goes out as a double instead.
  if (value < -32768 || value > 32767) return WriteReal(row, column, value, nullptr);
  CellHeader(kInteger, 7, kGeneralInteger, row, column);
  out_.Put16(static_cast<unsigned>(value) & 0xFFFF);
  out_.MaybeFlush();
}

void CopyWKS::WriteLabel(std::int32_t row, std::int32_t column, const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  // Cutting comes before trimming, so blanks that the cut leaves at the end are dropped too.
  if (n > kMostLabel) n = kMostLabel;
  while (n > 0 && text[n - 1] == ' ') --n;
  // The 7 is the 5-byte cell address and format, the alignment prefix and the closing zero: "abc"
  // gives 10.
  CellHeader(kLabel, static_cast<unsigned>(n + 7), kLabelFormat, row, column);
  out_.Put8('\'');
  out_.PutBytes(text, n);
  out_.Put8(0);
  out_.MaybeFlush();
}

void CopyWKS::WriteDate(std::int32_t row, std::int32_t column, const char* date) {
  const bool byDays = calendar.scheme == kSchemeDaysPerWeek || calendar.scheme == kSchemeEveryNDays;
  int year = 0, month = 0, day = 0;
  char s1 = 0, s2 = 0;
  long long serial = 0;
  // Five conversions need all three parts: 1999:12:31 can become a serial number, while 1999:4
  // stops at three and stays a label.
  if (calendar.panelKind == kPanelNone && byDays && date &&
      std::sscanf(date, "%d%c%d%c%d", &year, &s1, &month, &s2, &day) == 5 &&
      DateToSpreadsheetSerial(FullYear(year), month, day, serial))
    return WriteNumber(row, column, static_cast<double>(serial), kDateFormat);
  WriteLabel(row, column, date);
}

void CopyWKS::EndFile() {
  out_.Put16(1);
  out_.Put16(0);
  out_.Flush();
  out_.Patch(0, Prologue());
}
