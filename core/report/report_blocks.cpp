// Operations on blocks of cells and on the column attribute records.
#include <cstring>

#include "core/report/report_storage.h"
#include "core/text/na_value.h"

// Turns a block with position markers into real indices, writing them back through the references.
// Markers are replaced first, because the clamping would otherwise turn kReportLast (-999) into an
// empty range. With 10 columns, 4 to kReportLast becomes 4 to 9, while 12 to 20 becomes 12 to 9
// and returns false. The arguments are changed even then, so a caller must not use them after
// false.
bool SPREADREPORT::ClipBlock(std::int32_t& startRow, std::int32_t& endRow, std::int32_t& firstColumn,
                             std::int32_t& lastColumn) const {
  if (startRow == kReportFirst) startRow = 0;
  if (endRow == kReportLast) endRow = rows_ - 1;
  if (firstColumn == kReportFirst) firstColumn = 0;
  if (lastColumn == kReportLast) lastColumn = columns_ - 1;
  startRow = ResolveRow(startRow);
  endRow = ResolveRow(endRow);
  startRow = std::max(startRow, 0);
  firstColumn = std::max(firstColumn, 0);
  endRow = std::min(endRow, rows_ - 1);
  lastColumn = std::min(lastColumn, columns_ - 1);
  return startRow <= endRow && firstColumn <= lastColumn;
}

// A null prefix or suffix leaves that affix and its flag as they were. An empty string is
// different: it blanks the stored text and still sets the flag.
void SPREADREPORT::SetPrefixSuffix(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                                   std::int32_t lastColumn, const char* prefix, const char* suffix) {
  ForEachRecord(startRow, endRow, firstColumn, lastColumn, [&](char* record, std::int32_t, std::int32_t) {
    std::int32_t flags = ReportCell::Field(record, ReportCell::kFlagsAt);
    if (prefix) {
      ReportCell::CopyAffix(record + ReportCell::kPrefixAt, prefix);
      flags |= kCellPrefix;
    }
    if (suffix) {
      ReportCell::CopyAffix(record + ReportCell::kSuffixAt, suffix);
      flags |= kCellSuffix;
    }
    ReportCell::SetField(record, ReportCell::kFlagsAt, flags);
  });
}

// Replaces the whole decoration set rather than adding to it. The mask drops flags 0x40 to 0x1000,
// which include kCellPrefix and kCellSuffix, so affixes set earlier stop showing unless bits names
// them again; their texts stay in the record.
void SPREADREPORT::SetDecorations(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                                  std::int32_t lastColumn, std::int32_t bits) {
  ForEachRecord(startRow, endRow, firstColumn, lastColumn, [&](char* record, std::int32_t, std::int32_t) {
    const std::int32_t flags = ReportCell::Field(record, ReportCell::kFlagsAt);
    ReportCell::SetField(record, ReportCell::kFlagsAt, bits | (flags & kKeepAllButDecorations));
  });
}

// Clears bits 0x2 to 0x10 before setting the new ones, so a cell never keeps two alignments from
// separate calls. Passing 0 leaves no alignment bit, which displays as centred.
void SPREADREPORT::SetAlignment(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                                std::int32_t lastColumn, std::int32_t bits) {
  ForEachRecord(startRow, endRow, firstColumn, lastColumn, [&](char* record, std::int32_t, std::int32_t) {
    const std::int32_t flags = ReportCell::Field(record, ReportCell::kFlagsAt);
    ReportCell::SetField(record, ReportCell::kFlagsAt, bits | (flags & kKeepAllButAlignment));
  });
}

// Looks at real cells only and passes over NA values. When none qualifies, row and column keep
// what the caller put there, so they need a recognisable start value. Of equal values the one
// visited first wins.
void SPREADREPORT::FindExtremeCell(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                                   std::int32_t lastColumn, int largest, std::int32_t& row,
                                   std::int32_t& column) const {
  bool found = false;
  double best = 0.0;
  ForEachRecord(startRow, endRow, firstColumn, lastColumn, [&](char* record, std::int32_t r, std::int32_t c) {
    if ((ReportCell::Field(record, ReportCell::kKindAt) & 0xFF) != kCellReal) return;
    double v;
    std::memcpy(&v, record + ReportCell::kValueAt, 8);
    if (IsNA(v)) return;
    // The found flag lets the first value in unconditionally; comparing with the initial 0.0 would
    // miss the largest of -5 and -3.
    if (!found || (largest ? v > best : v < best)) {
      found = true;
      best = v;
      row = r;
      column = c;
    }
  });
}

// ---- attribute records -------------------------------------------------------

ReportAttribute SPREADREPORT::AttributeAt(std::int32_t index) const {
  // Returns a copy, so a change to it takes effect only once it is stored back.
  ReportAttribute record;
  std::memcpy(&record, attributes_.ItemAddress(index), sizeof record);
  return record;
}

// Searches by column when column is not negative, otherwise by row. Records are keyed by storage
// position, so the index goes through the map first: if columnMap_ holds 5 at position 2, column 2
// finds the record whose columnKey is 5. Gives -1 for an index out of range or without a record.
std::int32_t SPREADREPORT::FindAttributeRecord(std::int32_t column, std::int32_t row) const {
  std::int32_t key;
  int field;
  if (column >= 0) {
    if (column >= columns_) return -1;
    key = columnMap_.Int(column);
    field = 0;
  } else if (row >= 0) {
    if (row >= rows_) return -1;
    key = rowMap_.Int(row);
    field = 1;
  } else {
    return -1;
  }
  for (long i = 0; i < attributes_.Count(); ++i) {
    const ReportAttribute a = AttributeAt(static_cast<std::int32_t>(i));
    if ((field == 0 ? a.columnKey : a.rowKey) == key) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// On a 0 return the caller's record is left untouched.
int SPREADREPORT::GetAttributeRecord(std::int32_t column, ReportAttribute& record) const {
  const std::int32_t i = FindAttributeRecord(column, -1);
  if (i < 0) return 0;
  record = AttributeAt(i);
  return 1;
}

// Replaces the column's record or appends a first one. For a valid column the keys are set here,
// so callers may pass a fresh record without filling them. An index outside the columns matches
// nothing, and the record is appended with the keys it brought.
void SPREADREPORT::StoreAttributeRecord(std::int32_t column, const ReportAttribute& record) {
  ReportAttribute stored = record;
  if (column >= 0 && column < columns_) {
    stored.columnKey = columnMap_.Int(column);
    stored.rowKey = -1;
  }
  const std::int32_t i = FindAttributeRecord(column, -1);
  if (i >= 0) attributes_.SetItem(i, &stored);
  else attributes_.Push(&stored);
  modified_ = 1;
  if (stored.header[0]) hasHeaderTexts_ = 1;
}

// Builds the record from defaults, so flags, decimal widths and a resolved display width from an
// earlier definition are lost. The grid grows first because the column needs a map entry before
// its record can be keyed.
void SPREADREPORT::DefineColumn(std::int32_t column, std::int32_t width, std::int32_t kindCharacter,
                                const char* header, std::int32_t headerAlignment) {
  if (column < 0) return;
  EnsureSize(rows_, column + 1);
  if (width > 0) usedColumns_ = std::max(usedColumns_, column + 1);
  ReportAttribute record;
  record.width = record.spanWidth = width;
  record.kindCharacter = kindCharacter;
  record.headerAlignment = headerAlignment;
  // Copies at most 255 characters; the zero-filled header supplies the closing NUL.
  if (header) std::strncpy(record.header, header, sizeof record.header - 1);
  StoreAttributeRecord(column, record);
}

// Bits can only be added here. When all are already set, nothing is stored and modified_ stays as
// it is.
void SPREADREPORT::SetAttributeBits(std::int32_t column, std::int32_t bits) {
  ReportAttribute record;
  if (!GetAttributeRecord(column, record)) return;
  if ((record.flags | bits) == record.flags) return;
  record.flags |= bits;
  StoreAttributeRecord(column, record);
}

void SPREADREPORT::SetColumnDisplayFlags(std::int32_t column, std::int32_t value) {
  ReportAttribute record;
  if (!GetAttributeRecord(column, record)) return;
  record.headerAlignment = value;
  StoreAttributeRecord(column, record);
}

// displayWidth may come back as -1, meaning not resolved yet; DisplayWidth resolves it.
void SPREADREPORT::GetColumnWidths(std::int32_t column, std::int32_t& width, std::int32_t& headerAlignment,
                                   std::int32_t& displayWidth) const {
  ReportAttribute record;
  if (!GetAttributeRecord(column, record)) {
    width = headerAlignment = displayWidth = 0;
    return;
  }
  width = record.width;
  headerAlignment = record.headerAlignment;
  displayWidth = record.displayWidth;
}

std::int32_t SPREADREPORT::RowAttributeWidth(std::int32_t row) const {
  const std::int32_t i = FindAttributeRecord(-1, row);
  return i < 0 ? 0 : AttributeAt(i).width;
}
