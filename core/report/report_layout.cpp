// Display texts of cells, column measuring and number formats of blocks.
#include <cstdio>
#include <cstring>

#include "core/report/number_formatter.h"
#include "core/report/report_storage.h"
#include "core/text/na_value.h"

namespace {

// The order decides when several bits are set: right beats left, and left beats decimal.
CellDisplay::Alignment AlignmentOf(std::int32_t flags) {
  if (flags & kCellRight) return CellDisplay::kRight;
  if (flags & kCellLeft) return CellDisplay::kLeft;
  if (flags & kCellDecimal) return CellDisplay::kDecimal;
  return CellDisplay::kCentre;
}

// Applies the decoration flags to a display text in place.
void Decorate(const ReportCell& cell, char* text) {
  // The text must lie in a buffer of kDisplayBytes, because whole buffers are copied back. The
  // work buffer is needed as snprintf may not read from the buffer it writes. Steps run from the
  // inside out: "12" with parentheses, prefix "$", one star and suffix "x" becomes "$(12)*x". Text
  // that does not fit is cut.
  const int n = SPREADREPORT::kDisplayBytes;
  char work[SPREADREPORT::kDisplayBytes];
  if (cell.flags & kCellParentheses) {
    std::snprintf(work, n, "(%s)", text);
    std::memcpy(text, work, n);
  } else if (cell.flags & kCellBrackets) {
    std::snprintf(work, n, "[%s]", text);
    std::memcpy(text, work, n);
  }
  if (cell.flags & kCellPrefix) {
    std::snprintf(work, n, "%s%s", cell.prefix, text);
    std::memcpy(text, work, n);
  }
  const auto append = [&](const char* more) {
    const std::size_t used = std::strlen(text);
    std::snprintf(text + used, n - used, "%s", more);
  };
  if (cell.flags & kCellStar1) append("*");
  if (cell.flags & kCellStar2) append("**");
  if (cell.flags & kCellStar3) append("***");
  if (cell.flags & kCellSuffix) append(cell.suffix);
}

// Counts characters, with one for a minus sign: -120 starts at 2 and two divisions make it 4. The
// 64-bit copy allows the smallest int32 to be negated.
int DecimalDigits(std::int32_t v) {
  int n = v < 0 ? 2 : 1;
  for (std::int64_t x = v < 0 ? -static_cast<std::int64_t>(v) : v; x >= 10; x /= 10) ++n;
  return n;
}

}  // namespace

// Fills the display text, value, kind and layout of one cell; text needs kDisplayBytes bytes. A
// hidden cell is still filled in, and only the 0 return tells the caller not to show it. A cell's
// own text replaces the formatted number, but value still carries the number.
int SPREADREPORT::FormatCell(std::int32_t row, std::int32_t column, char* text, double& value,
                             CellDisplay& display, std::int32_t& kind) const {
  ReportCell cell;
  GetCell(row, column, cell);
  std::int32_t alignment = AlignmentOf(cell.flags);
  const bool ownText = (cell.kind & kCellWithText) != 0;
  const auto copy = [&](const std::string& s) {
    std::snprintf(text, kDisplayBytes, "%s", s.c_str());
  };
  switch (cell.BaseKind()) {
    case kCellLabel:
      copy(cell.text);
      value = NAValue;
      kind = CellDisplay::kText;
      // A label has no decimal point to line up on, so it falls back to left.
      if (alignment == CellDisplay::kDecimal) alignment = CellDisplay::kLeft;
      break;
    case kCellInteger:
      value = cell.integer;
      kind = CellDisplay::kInteger;
      if (ownText) copy(cell.text);
      else std::snprintf(text, kDisplayBytes, "%d", cell.integer);
      break;
    case kCellReal:
      value = cell.real;
      kind = CellDisplay::kReal;
      if (ownText) copy(cell.text);
      else FormatToBuffer(text, kDisplayBytes, PoolString(cell.format), cell.real);
      break;
    default:
      value = NAValue;
      kind = CellDisplay::kEmpty;
      if (ownText) copy(cell.text);
      else text[0] = '\0';
      break;
  }
  // An empty text stays empty; otherwise a blank cell could show up as "()" or a lone star.
  if (text[0]) Decorate(cell, text);
  display.alignment = alignment;
  display.spanEnd = cell.spanEnd;
  // Decimal alignment needs the column's shared width after the point, which FitColumn measures;
  // without a record it is 0.
  if (alignment == CellDisplay::kDecimal) {
    ReportAttribute record;
    display.decimalWidth = GetAttributeRecord(column, record) ? record.decimalWidth : 0;
  }
  return (cell.flags & kCellHidden) ? 0 : 1;
}

// Measures a column's cells and stores the result. The widths start from the stored record, so
// they can grow but not shrink here, while the decimal and integer parts are measured afresh.
void SPREADREPORT::FitColumn(std::int32_t column) {
  if (column == kAllColumns) {
    for (std::int32_t c = 0; c < columns_; ++c) FitColumn(c);
    return;
  }
  ReportAttribute record;
  // A valid column without a record starts from the defaults; an index outside the grid ends the
  // call.
  if (!GetAttributeRecord(column, record)) {
    if (column < 0 || column >= columns_) return;
    record = ReportAttribute{};
  }
  std::int32_t decimalWidth = 0, integerWidth = 0;
  for (std::int32_t r = 0; r < rows_; ++r) {
    ReportCell cell;
    if (!GetCell(r, column, cell)) continue;
    std::int32_t length, kindCharacter;
    switch (cell.BaseKind()) {
      case kCellInteger:
        length = DecimalDigits(cell.integer);
        kindCharacter = 0;
        break;
      case kCellReal: {
        char text[kDisplayBytes];
        double value;
        CellDisplay display;
        std::int32_t kind;
        FormatCell(r, column, text, value, display, kind);
        length = static_cast<std::int32_t>(std::strlen(text));
        kindCharacter = 0;
        if (display.alignment == CellDisplay::kDecimal && (cell.flags & kCellSpans) == 0) {
          if (const char* point = std::strchr(text, '.')) {
            // The decimals include the point: "12.345" gives 4 and leaves 2 for the integer part.
            const auto decimals = static_cast<std::int32_t>(std::strlen(point));
            decimalWidth = std::max(decimalWidth, decimals);
            integerWidth = std::max(integerWidth, length - decimals);
          }
        }
        break;
      }
      case kCellLabel:
        length = static_cast<std::int32_t>(cell.text.size());
        kindCharacter = 'N';
        break;
      default:
        continue;
    }
    record.spanWidth = std::max(record.spanWidth, length);
    // A spanning cell may run over its neighbours, so it counts for spanWidth alone. The kind
    // follows the widest cell, and a tie keeps the earlier one.
    if ((cell.flags & kCellSpans) == 0 && length > record.width) {
      record.width = length;
      record.kindCharacter = kindCharacter;
    }
  }
  record.decimalWidth = decimalWidth;
  record.integerWidth = integerWidth;
  // Numbers lined up on the point can need more room than the longest of them: "12.345" and
  // "1234.5" are 6 wide each, but 4 decimals and 4 integer places take 8.
  record.width = std::max(record.width, decimalWidth + integerWidth);
  // Discards the resolved width, so the next DisplayWidth call works from the new measurement.
  record.displayWidth = -1;
  StoreAttributeRecord(column, record);
}

// Any negative firstColumn, kReportFirst included, starts at column 0.
void SPREADREPORT::FitColumns(std::int32_t firstColumn, std::int32_t lastColumn) {
  if (lastColumn == kReportLast) lastColumn = columns_ - 1;
  for (std::int32_t c = std::max(firstColumn, 0); c <= lastColumn; ++c) FitColumn(c);
}

// Only raises widths, and passes over columns that have no record yet.
void SPREADREPORT::SetMinimumWidth(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t width) {
  if (firstColumn == kReportFirst) firstColumn = 0;
  if (lastColumn == kReportLast) lastColumn = columns_ - 1;
  for (std::int32_t c = std::max(firstColumn, 0); c <= lastColumn; ++c) {
    ReportAttribute record;
    if (!GetAttributeRecord(c, record)) continue;
    record.width = std::max(record.width, width);
    StoreAttributeRecord(c, record);
  }
}

std::int32_t SPREADREPORT::ResolveAttribute(std::int32_t width, std::int32_t) { return width; }

// Resolves the width on first request and keeps it in the record. That store also sets modified_,
// so even asking for a width can mark the report as changed.
std::int32_t SPREADREPORT::DisplayWidth(std::int32_t column) {
  ReportAttribute record;
  if (!GetAttributeRecord(column, record)) return 0;
  if (record.displayWidth == -1) {
    record.displayWidth = ResolveAttribute(record.width, record.kindCharacter);
    StoreAttributeRecord(column, record);
  }
  return record.displayWidth;
}

// The format goes into the string pool once and the cells share its index. Cells that are not real
// keep their format field.
void SPREADREPORT::SetFormat(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                             std::int32_t lastColumn, const char* format) {
  const std::int32_t index = AddPoolString(format);
  ForEachRecord(startRow, endRow, firstColumn, lastColumn, [&](char* record, std::int32_t, std::int32_t) {
    if ((ReportCell::Field(record, ReportCell::kKindAt) & 0xFF) == kCellReal)
      ReportCell::SetField(record, ReportCell::kFormatAt, index);
  });
}

// Works in two passes, because the format must suit all real values of the block: the first feeds
// them to the formatter, the second gives every real cell the one resulting format.
void SPREADREPORT::FormatBlock(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                               std::int32_t lastColumn, std::int32_t maximumWidth) {
  NumberFormatter formatter;
  formatter.Init(maximumWidth);
  ForEachRecord(startRow, endRow, firstColumn, lastColumn, [&](char* record, std::int32_t, std::int32_t) {
    if ((ReportCell::Field(record, ReportCell::kKindAt) & 0xFF) != kCellReal) return;
    double v;
    std::memcpy(&v, record + ReportCell::kValueAt, 8);
    formatter.AddValue(v);
  });
  char format[16];
  formatter.BuildFormat(format);
  SetFormat(startRow, endRow, firstColumn, lastColumn, format);
  // The earlier calls took the range by value, so its markers are still unresolved here and the
  // column loop needs real indices.
  if (!ClipBlock(startRow, endRow, firstColumn, lastColumn)) return;
  for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
    ReportAttribute record;
    if (!GetAttributeRecord(c, record)) continue;
    record.width = std::max(record.width, formatter.Width());
    StoreAttributeRecord(c, record);
  }
}

// Formats each column on its own over all rows, so every column gets a format fitted to its
// values; one FormatBlock call over the range would make them share one.
void SPREADREPORT::FormatColumns(std::int32_t firstColumn, std::int32_t lastColumn,
                                 std::int32_t maximumWidth) {
  if (firstColumn == kReportFirst) firstColumn = 0;
  if (lastColumn == kReportLast) lastColumn = columns_ - 1;
  for (std::int32_t c = std::max(firstColumn, 0); c <= lastColumn; ++c)
    FormatBlock(kReportFirst, kReportLast, c, c, maximumWidth);
}
