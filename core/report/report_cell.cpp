/*
 * Converts cells between the ReportCell struct and the packed bytes of a row, and cell values to
 * text or numbers. The length field governs both directions: Encode and Decode touch the value
 * only from kValueLength up and the text only from kTextLength up. Whoever encodes must therefore
 * set length, and provide that many bytes, beforehand.
 */
#include "core/report/report_cell.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/text/format.h"
#include "core/text/na_value.h"

std::string ReportCell::Text() const {
  char buffer[64];
  switch (BaseKind()) {
    case kCellInteger:
      FormatToBuffer(buffer, sizeof buffer, "%ld", integer);
      return buffer;
    case kCellReal:
      FormatToBuffer(buffer, sizeof buffer, "%lf", real);
      return buffer;
    case kCellLabel:
      return text;
    default:
      return {};
  }
}

double ReportCell::AsDouble() const {
  switch (BaseKind()) {
    case kCellInteger: return integer;
    case kCellReal: return real;
    case kCellLabel: return std::atoi(text.c_str());
    default: return NAValue;
  }
}

std::int32_t ReportCell::AsInteger() const {
  switch (BaseKind()) {
    case kCellInteger: return integer;
    case kCellReal:
      // NA and values beyond the int32 range have no integer.
      if (IsNA(real) || !(std::fabs(real) < 2147483648.0)) return 0;
      // The cast drops the fraction towards zero: -2.9 gives -2.
      return static_cast<std::int32_t>(real);
    case kCellLabel: return std::atoi(text.c_str());
    default: return 0;
  }
}

std::int32_t ReportCell::Field(const char* record, int at) {
  std::int32_t v;
  std::memcpy(&v, record + at, 4);
  return v;
}

void ReportCell::SetField(char* record, int at, std::int32_t value) { std::memcpy(record + at, &value, 4); }

// The field is cleared first so no tail of a longer old affix remains, and the tenth byte stays
// NUL.
void ReportCell::CopyAffix(char* field, const char* text) {
  std::memset(field, 0, kAffixSize);
  if (text) std::strncpy(field, text, kAffixSize - 1);
}

// For the text "abc" length must be at least 60: 57 covers the fixed part and the NUL, plus three
// characters at offsets 56 to 58.
void ReportCell::Encode(char* out) const {
  const std::int32_t head[7] = {kind, row, column, spanEnd, flags, format, length};
  std::memcpy(out, head, sizeof head);
  std::memcpy(out + kPrefixAt, prefix, kAffixSize);
  std::memcpy(out + kSuffixAt, suffix, kAffixSize);
  if (length >= kValueLength) {
    if (BaseKind() == kCellInteger) {
      // An integer fills only four of the eight value bytes; zeroing all eight keeps old slot
      // contents out of the rest.
      const std::int64_t wide = 0;
      std::memcpy(out + kValueAt, &wide, 8);
      std::memcpy(out + kValueAt, &integer, 4);
    } else {
      std::memcpy(out + kValueAt, &real, 8);
    }
  }
  if (length >= kTextLength) {
    // A record written into a longer old slot keeps the slot's length; the
    // text (or an empty one) still ends with its NUL.
    const std::size_t n = CarriesText() ? text.size() : 0;
    if (n) std::memcpy(out + kTextAt, text.data(), n);
    out[kTextAt + n] = '\0';
  }
}

ReportCell ReportCell::Decode(const char* record) {
  ReportCell cell;
  std::int32_t head[7];
  std::memcpy(head, record, sizeof head);
  cell.kind = head[0];
  cell.row = head[1];
  cell.column = head[2];
  cell.spanEnd = head[3];
  cell.flags = head[4];
  cell.format = head[5];
  cell.length = head[6];
  std::memcpy(cell.prefix, record + kPrefixAt, kAffixSize);
  std::memcpy(cell.suffix, record + kSuffixAt, kAffixSize);
  // Ends both affixes even when a record fills all ten bytes, since they are later printed as C
  // strings.
  cell.prefix[kAffixSize - 1] = cell.suffix[kAffixSize - 1] = '\0';
  if (cell.length >= kValueLength) {
    if (cell.BaseKind() == kCellInteger) std::memcpy(&cell.integer, record + kValueAt, 4);
    else std::memcpy(&cell.real, record + kValueAt, 8);
  }
  if (cell.length >= kTextLength && cell.CarriesText()) cell.text = record + kTextAt;
  return cell;
}
