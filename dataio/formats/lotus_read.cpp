/*
 * Walks the worksheet's length-prefixed records and gives back one cell per NextCell call. Open
 * checks the first record, picks the dialect and rewinds; the loop for that dialect then skips
 * records until it meets a cell or the end of the data. The current record sits in content_, a
 * number in the inherited value and a text in the shared text, from which Cell settles the kind
 * returned. A cell record that the file cuts short raises error 1819.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/lossless_number.h"
#include "core/text/na_value.h"
#include "dataio/formats/lotus_worksheet.h"
#include "dataio/formats/spreadsheet_dates.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"
#include "xlsx/cell_reference.h"

namespace {

// Record types.
constexpr unsigned kBOF = 0, kEOF = 1;
// 14 NUMBER and 23 NUMBER lie between the cell types named here.
constexpr unsigned kLotusReadInteger = 13, kLotusReadLabel = 15, kFormula = 16;
constexpr unsigned kFormat3 = 19, kLabel3 = 22, kSmallNumber3 = 24, kFormula3 = 25;

// Stands for no date column found. A WK3/WK4 cell has a one-byte column, so none can equal it.
constexpr std::uint16_t kNoDate = 0x7FFF;

// The special formats (class 7) that show a serial day number as a date.
bool IsDateFormat(unsigned format) {
  static constexpr bool kDate[16] = {false, false, true, true, true, false, false, true,
                                     true,  true,  true, false, false, false, false, false};
  // Bits 4 to 6 are the class and the low four the entry: 0x72 is class 7, entry 2, a date, while
  // 0x71 is entry 1, a plain number.
  return ((format >> 4) & 7) == 7 && kDate[format & 0xF];
}

[[noreturn]] void RaiseNotLotus() { RaiseError(1819, "WKS/WK1/WK3/WK4"); }

}  // namespace

double LotusExtendedToDouble(const unsigned char bytes[10]) {
  const std::uint64_t mantissa = LittleEndian64(bytes);
  const std::uint16_t word = LittleEndian16(bytes + 8);
  if (word == 0xFFFF) return NAValue;
  const int exponent = word & 0x7FFF;
  // With a zero exponent and the leading bit clear, the value is zero or far too small for a
  // double.
  if (exponent == 0 && !(mantissa >> 63)) return 0.0;
  // Infinities and NaNs, like values too large for a double, are no number.
  if (exponent == 0x7FFF) return NAValue;
  // Dropping 11 bits leaves 53, which a double holds exactly, so the cast does not round. For 1.0
  // the mantissa is 2^63 and the exponent 16383: the shift gives 2^52, and scaling by -52 gives 1.
  const double x = std::ldexp(static_cast<double>(mantissa >> 11), exponent - 16383 - 52);
  if (!std::isfinite(x)) return NAValue;
  return (word & 0x8000) ? -x : x;
}

// The lowest bit picks the form. Clear, the rest is the integer: 10 gives 5. Set, the next three
// bits pick the factor and the upper twelve are the signed integer: 0x35 is 3 times factor 2, or
// 0.15.
double LotusSmallNumber(std::int16_t packed) {
  if (!(packed & 1)) return packed >> 1;
  static constexpr double kFactor[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
  return (packed >> 4) * kFactor[(packed >> 1) & 7];
}

DataWKS::DataWKS() { cellsClassified = true; }

int DataWKS::Open() {
  CONTENT& c = *content_;
  c.bytes.Attach(unit);
  unsigned char header[6];
  if (!c.bytes.Read(header, sizeof header) || LittleEndian16(header) != kBOF) RaiseNotLotus();
  const unsigned length = LittleEndian16(header + 2), version = LittleEndian16(header + 4);
  if (length == 2 && version >= 0x0404 && version <= 0x0407) {
    c.dialect = 0;
  } else if (length == 26 && (version == 0x1000 || version == 0x1002)) {
    c.dialect = 1;
  } else {
    RaiseNotLotus();
  }
  dateOrderSet = false;
  optionFlags = 51;
  hasDateColumn = false;
  labelMode = 2;
  // Reset here and not in Rewind, so a second pass over the same file keeps the date column found
  // in the first.
  c.dateColumn = c.dateRow = kNoDate;
  // The check has used up the start of the file. Going back to 0 lets the loops meet BOF as one
  // more record to skip.
  Rewind();
  return 1;
}

void DataWKS::Rewind() {
  CONTENT& c = *content_;
  c.bytes.Seek(0);
  c.row = 0;
  c.ended = false;
}

int DataWKS::NextCell(int& kind, int& row, int& column) {
  return content_->dialect == 0 ? NextCellWK1(kind, row, column) : NextCellWK3(kind, row, column);
}

void DataWKS::ReadLabel(std::size_t bytes) {
  // The shared text holds 255 characters: a longer body is cut.
  char text[kSharedTextBytes] = {};
  const std::size_t take = std::min<std::size_t>(bytes, kSharedTextBytes - 1);
  // A body the file cuts short is damage, not the end of the sheet.
  if (!content_->bytes.Read(text, take) || !content_->bytes.Skip(static_cast<long long>(bytes - take)))
    RaiseNotLotus();
  // The text stops at the first zero byte, even when the record body is longer.
  const std::string_view body(text, strnlen(text, take));
  // The label's alignment prefix stands for quotes around the text, as the
  // other readers give a text cell: an empty label, or one that begins or
  // ends with a quote of its own, is read as written.
  if (!body.empty() && std::strchr("'\"^\\", body.front())) {
    // The label ^Sales becomes 'Sales'. The 3 keeps room for both quotes and the closing zero.
    const std::string_view rest = body.substr(1, kSharedTextBytes - 3);
    SetSharedText("'" + std::string(rest) + "'");
    return;
  }
  SetSharedText(body);
}

bool DataWKS::ValueAsDate() {
  YearMonthDay date;
  if (!SpreadsheetSerialDay(value, false, date)) {
    // The 29 February 1900 that never was is no day: NA, and told.
    if (value >= 60 && value < 61) {
      NoteDatelessDate(content_->row, content_->column, CellReference(content_->column, content_->row + 1),
                       LosslessGeneralText(value));
      // Returning false with NA in place makes the caller pass the cell on as a number, which Cell
      // then reports as missing.
      value = NAValue;
    }
    return false;
  }
  // Written in quotes for Cell to classify: 5 March 1999 gives '1999:03:05'.
  std::snprintf(SharedText(), kSharedTextBytes, "'%04d:%02d:%02d'", date.year, date.month, date.day);
  return true;
}

// A label or date text classified as the table engine does; a number as
// a real, or missing.
int DataWKS::Cell(int& kind, int& row, int& column, int k) {
  row = content_->row;
  column = content_->column;
  if (k == kReadLabel) {
    char* text = SharedText();
    double v = 0;
    kind = ClassifyField(text, std::strlen(text), v);
    // Replaces the serial number that a dated cell still has in value.
    value = v;
  } else {
    kind = IsNA(value) || !std::isfinite(value) ? kReadMissing : kReadReal;
    if (kind == kReadMissing) value = NAValue;
  }
  return kind;
}

// The records end where the file does, at a record's edge; a header the
// file cuts short is damage.
int DataWKS::EndOfRecords(int& kind) {
  if (content_->bytes.Left() > 0) RaiseNotLotus();
  return kind = kReadEndOfData;
}

int DataWKS::NextCellWK1(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  for (;;) {
    unsigned char header[4];
    if (!c.bytes.Read(header, sizeof header)) return EndOfRecords(kind);
    c.type = LittleEndian16(header);
    c.length = LittleEndian16(header + 2);
    if (c.type == kEOF) return kind = kReadEndOfData;
    // A record shorter than 5 bytes has no room for the format and the cell address.
    if (c.type < kLotusReadInteger || c.type > kFormula || c.length < 5) {
      if (!c.bytes.Skip(c.length)) RaiseNotLotus();
      continue;
    }
    unsigned char cell[8];
    if (!c.bytes.Read(cell, 5)) RaiseNotLotus();
    c.format = cell[0];
    c.column = LittleEndian16(cell + 1);
    c.row = LittleEndian16(cell + 3);
    const std::size_t rest = c.length - 5u;
    if (c.type == kLotusReadLabel) {
      ReadLabel(rest);
      return Cell(kind, row, column, kReadLabel);
    }
    // A formula's body begins with its computed value, so it is read like a number and the
    // expression after it is skipped.
    const std::size_t width = c.type == kLotusReadInteger ? 2 : 8;
    // A body too short for its value yields no cell, and reading goes on with the next record.
    if (rest < width) {
      if (!c.bytes.Skip(rest)) RaiseNotLotus();
      continue;
    }
    if (!c.bytes.Read(cell, width) || !c.bytes.Skip(rest - width)) RaiseNotLotus();
    // The signed cast restores negatives: 0xFFFF is -1, not 65535.
    value = c.type == kLotusReadInteger ? static_cast<double>(static_cast<std::int16_t>(LittleEndian16(cell)))
                               : LittleEndianDouble(cell);
    if (IsDateFormat(c.format & 0x7F) && ValueAsDate()) return Cell(kind, row, column, kReadLabel);
    return Cell(kind, row, column, kReadReal);
  }
}

// Goes through one format record as runs of columns from column 0, noting the leftmost one with a
// date format and the record's row. Each way out skips what is left of the body, so that the next
// read starts at a record header.
void DataWKS::ScanDateColumns(std::size_t bytes) {
  CONTENT& c = *content_;
  unsigned char word[4];
  if (bytes < 4 || !c.bytes.Read(word, 4)) {
    c.bytes.Skip(bytes);
    return;
  }
  std::size_t left = bytes - 4;
  const std::uint16_t d = LittleEndian16(word), e = LittleEndian16(word + 2);
  if (d != 0) {
    c.bytes.Skip(left);
    return;
  }
  // One format word per column, or per count + 1 columns.
  long first = 0;
  while (left >= 4 && c.bytes.Read(word, 4)) {
    left -= 4;
    long covered = 1;
    // The top bit says that a count byte follows. After one plain word and one with count 3, the
    // next word is for column 5, as 1 + 4 columns are covered.
    if (word[3] & 0x80) {
      unsigned char count = 0;
      if (left < 1 || !c.bytes.Read(&count, 1)) break;
      --left;
      covered = count + 1L;
    }
    // The bound keeps the column within 16 bits and apart from the no-date mark.
    if (IsDateFormat(word[0]) && first < kNoDate) {
      c.dateColumn = std::min<std::uint16_t>(c.dateColumn, static_cast<std::uint16_t>(first));
      c.dateRow = std::min(c.dateRow, e);
    }
    first += covered;
  }
  c.bytes.Skip(left);
}

int DataWKS::NextCellWK3(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  if (c.ended) return kind = kReadEndOfData;
  for (;;) {
    unsigned char header[4];
    if (!c.bytes.Read(header, sizeof header)) return EndOfRecords(kind);
    c.type = LittleEndian16(header);
    c.length = LittleEndian16(header + 2);
    if (c.type == kEOF) return kind = kReadEndOfData;
    // Once a date column is known, later format records fall through to the type test below and
    // are skipped.
    if (c.type == kFormat3 && c.dateColumn == kNoDate) {
      ScanDateColumns(c.length);
      continue;
    }
    if (c.type < kLabel3 || c.type > kFormula3 || c.length < 4) {
      if (!c.bytes.Skip(c.length)) RaiseNotLotus();
      continue;
    }
    unsigned char cell[10];
    if (!c.bytes.Read(cell, 4)) RaiseNotLotus();
    c.row = LittleEndian16(cell);
    c.sheet = cell[2];
    c.column = cell[3];
    if (c.sheet != 0) {
      ReportWarning(1821);
      // Without this, a further call would read on into the later sheet's cells; Rewind clears it.
      c.ended = true;
      return kind = kReadEndOfData;
    }
    const std::size_t rest = c.length - 4u;
    if (c.type == kLabel3) {
      ReadLabel(rest);
      return Cell(kind, row, column, kReadLabel);
    }
    // Numbers and formulas both begin with a 10-byte extended value.
    const std::size_t width = c.type == kSmallNumber3 ? 2 : 10;
    if (rest < width) {
      if (!c.bytes.Skip(rest)) RaiseNotLotus();
      continue;
    }
    if (!c.bytes.Read(cell, width) || !c.bytes.Skip(rest - width)) RaiseNotLotus();
    value = c.type == kSmallNumber3 ? LotusSmallNumber(static_cast<std::int16_t>(LittleEndian16(cell)))
                                    : LotusExtendedToDouble(cell);
    // Either match is enough: a number in the date row is tried as a date in whichever column it
    // stands.
    const bool dated = c.dateColumn != kNoDate && (c.column == c.dateColumn || c.row == c.dateRow);
    if (dated && !IsNA(value) && ValueAsDate()) return Cell(kind, row, column, kReadLabel);
    return Cell(kind, row, column, kReadReal);
  }
}
