#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/cell_text.h"
#include "dataio/formats/dbase_table.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"

namespace {

[[noreturn]] void RaiseNotDBase() { RaiseError(1819, "DBF"); }

int KindOfType(char type) {
  switch (type) {
    case 'D':
      return kReadYearMonthDayDate;
    case 'F':
    case 'N':
      return kReadReal;
    case 'C':
      return kReadLabel;
    default:
      return kReadUnreadable;
  }
}

bool EightDigits(const char* text) {
  for (int i = 0; i < 8; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

DataDBF::DataDBF() { cellsClassified = true; }

int DataDBF::Open() {
  CONTENT& c = *content_;
  c.in.Attach(unit);
  unsigned char h[32];
  if (!c.in.Read(h, sizeof h) || (h[0] & 7) <= 2 || h[2] < 1 || h[2] > 12 || h[3] < 1 || h[3] > 31) RaiseNotDBase();
  c.records = LittleEndian32(h + 4);
  c.headerLength = LittleEndian16(h + 8);
  c.recordLength = LittleEndian16(h + 10);
  c.table.clear();
  // Descriptors while they end before the header does, up to the mark
  // that closes them.
  std::size_t offset = 1;
  for (long at = 32; at + 32 < c.headerLength; at += 32) {
    unsigned char d[32];
    if (!c.in.Read(d, 1)) RaiseNotDBase();
    if (d[0] == 0x0D) break;
    if (!c.in.Read(d + 1, 31)) RaiseNotDBase();
    FIELD f;
    std::memcpy(f.name, d, 11);
    f.length = d[16];
    f.decimals = d[17];
    f.kind = KindOfType(static_cast<char>(d[11]));
    f.offset = offset;
    offset += static_cast<std::size_t>(f.length);
    c.table.push_back(f);
  }
  // The fields must fit a record, and the records the file.
  if (offset > c.recordLength || c.table.empty()) RaiseNotDBase();
  const long size = c.in.Size();
  if (size > 0 && c.headerLength + c.records * c.recordLength > size) RaiseNotDBase();
  if (c.records > INT_MAX - 2) RaiseNotDBase();
  organization = kOrganizeColumns;
  labelMode = 1;
  optionFlags = 1;
  dateOrderSet = false;
  hasDateColumn = false;
  rows = static_cast<int>(c.records) + 1;
  Rewind();
  return 1;
}

void DataDBF::Rewind() {
  CONTENT& c = *content_;
  c.in.Seek(0);
  c.in.Skip(c.headerLength);
  EnterRecord(-1);
}

int DataDBF::ExpectedRows() { return static_cast<int>(content_->records) + 1; }

int DataDBF::FieldText() {
  CONTENT& c = *content_;
  const FIELD& f = c.table[static_cast<std::size_t>(c.field)];
  if (c.record < 0) {
    SetSharedText(std::string_view(f.name, strnlen(f.name, sizeof f.name)));
    return kReadLabel;
  }
  char* text = SharedText();
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(f.length), kSharedTextBytes - 1);
  std::memcpy(text, c.bytes.data() + f.offset, n);
  text[n] = '\0';
  if (f.kind == kReadYearMonthDayDate && n == 8 && EightDigits(text)) {
    char date[16];
    std::snprintf(date, sizeof date, "%.4s/%.2s/%.2s", text, text + 4, text + 6);
    std::strcpy(text, date);
  }
  StripQuotes(text);
  const std::size_t length = std::strlen(text);
  if (length == 0) return kReadEmpty;
  switch (f.kind) {
    case kReadLabel: {
      double v = 0;
      const int kind = ClassifyField(text, length, v);
      value = v;
      return kind;
    }
    case kReadReal: {
      double number = 0;
      bool integer = false;
      if (!ParseWholeNumber(text, length, number, integer)) return kReadLabel;  // no number: NA, with 1809
      value = number;
      return kReadReal;
    }
    default:
      return f.kind;
  }
}

void DataDBF::EnterRecord(long long record) {
  CONTENT& c = *content_;
  c.record = record;
  c.field = 0;
  if (record < 0 || record >= c.records) return;
  // The whole record, its flag byte first (deleted records read alike).
  c.bytes.resize(c.recordLength);
  if (!c.in.Read(c.bytes.data(), c.bytes.size())) c.records = record;
}

int DataDBF::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  if (c.field >= static_cast<int>(c.table.size())) EnterRecord(c.record + 1);
  if (c.record >= c.records) return kind = kReadEndOfData;
  kind = FieldText();
  row = static_cast<int>(c.record + 1);
  column = c.field++;
  return kind;
}

int DataDBF::ReadField() {
  CONTENT& c = *content_;
  if (c.field >= static_cast<int>(c.table.size()) || c.record >= c.records) return 0;
  FieldText();
  ++c.field;
  return 1;
}

void DataDBF::NextRecord() { EnterRecord(content_->record + 1); }
