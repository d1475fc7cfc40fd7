/*
 * Carries a table from a document to a file in a numbered format. DocumentTableReader fixes the
 * exported columns, headings and counts when it is built, then picks the exported rows out of the
 * model on demand. WriteExportTable pulls those rows through the ExportTableReader interface, so a
 * kept copy serves it as well as a live document. The writer is driven in a fixed order: prologue,
 * column definitions, the heading row if there is one, then for each row its cell definitions
 * before its contents.
 */
#include "gui/export/export_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "core/messages/errors.h"
#include "dataio/data_factories.h"
#include "dataio/table_copy.h"

namespace {

// A writer's heading kind for a report column.
constexpr std::int32_t kReportColumnHeading = 6;

// The exported column a model column's span ends in: the last exported
// column at or before it, never before the cell's own.
std::int32_t ExportedSpanEnd(int spanEnd, int column, const std::vector<int>& modelColumns) {
  if (spanEnd == ExportCellInfo::kOwnColumn || spanEnd == ExportCellInfo::kRestOfRow) return spanEnd;
  // With model columns 0, 2 and 5 exported, a span ending at model column 3 finds 5 as the first
  // one past it, which makes last 1, the exported place of column 2. A span ending before the
  // first exported column gives -1, and the max lifts it to the cell's own column.
  const auto past = std::upper_bound(modelColumns.begin(), modelColumns.end(), spanEnd);
  const int last = static_cast<int>(past - modelColumns.begin()) - 1;
  return std::max(last, column);
}

bool FitsInteger(double value) {
  // The bounds lie one outside the integer range and are exclusive, because the cast in WriteCell
  // drops the fraction: 2147483647.5 still becomes 2147483647, while 2147483648 is refused. NaN
  // and infinities fail isfinite.
  return std::isfinite(value) && value > std::numeric_limits<std::int32_t>::min() - 1.0 &&
         value < std::numeric_limits<std::int32_t>::max() + 1.0;
}

void WriteCell(ETableCopy& writer, std::int32_t row, std::int32_t column, const ExportCell& cell,
               std::int32_t spanEnd) {
  switch (cell.kind) {
    case kExportEmpty:
      writer.WriteEmptyFormatted(row, column);
      break;
    case kExportInteger:
      // A missing or too large value goes the way of a real: its writer
      // knows how to write NA.
      if (FitsInteger(cell.value)) {
        writer.WriteIntegerFormatted(row, column, static_cast<std::int32_t>(cell.value), cell.info.alignment);
        break;
      }
      [[fallthrough]];
    case kExportReal:
      writer.WriteRealFormatted(row, column, cell.value, cell.text.c_str(), cell.info.alignment);
      break;
    default:
      writer.WriteAlignedLabel(row, column, cell.text.c_str(), cell.info.alignment, spanEnd);
      break;
  }
}

// The format's table writer; 1551 for a code whose writer takes series.
std::unique_ptr<ETableCopy> MakeTableWriter(int formatCode) {
  char codeText[16];
  std::snprintf(codeText, sizeof codeText, "%d", formatCode);
  std::unique_ptr<EBaseCopy> made(RequireDataWriter(formatCode, codeText));
  auto* writer = dynamic_cast<ETableCopy*>(made.get());
  if (!writer) RaiseError(1551, "Writing", codeText);
  // Ownership moves only after the cast has succeeded; until then made frees the writer if the
  // error leaves by an exception.
  made.release();
  return std::unique_ptr<ETableCopy>(writer);
}

}  // namespace

DocumentTableReader::DocumentTableReader(EExportDocument& document, int selectionOnly)
    : document_(document), selectionOnly_(selectionOnly) {
  headerRow_ = document.HasHeaderRow() ? 1 : 0;
  columns_ = std::max(0, document.GetExportColumnCount(selectionOnly));
  rows_ = std::max(0, document.GetExportRowCount(selectionOnly));
  modelColumns_.reserve(static_cast<std::size_t>(columns_));
  // The scan stops at the last announced column: with three announced and 0, 2 and 5 exported, it
  // ends after 5. Going upward keeps modelColumns_ ascending, which the binary search in
  // ExportedSpanEnd relies on.
  for (int c = 0; static_cast<int>(modelColumns_.size()) < columns_ && c < std::numeric_limits<int>::max(); ++c) {
    if (!document.IsColumnExported(selectionOnly, c)) continue;
    std::string text;
    ExportCellInfo info;
    document.GetExportColumnHeader(c, text, info);
    modelColumns_.push_back(c);
    headings_.push_back(std::move(text));
    headingInfo_.push_back(info);
  }
}

bool DocumentTableReader::NextRow(std::vector<ExportCell>& cells) {
  for (; given_ < rows_ && row_ < std::numeric_limits<int>::max(); ++row_) {
    if (!document_.IsRowExported(selectionOnly_, row_)) continue;
    cells.resize(modelColumns_.size());
    for (std::size_t k = 0; k < modelColumns_.size(); ++k) {
      ExportCell& cell = cells[k];
      // Each cell starts from a cleared record, so a span or a style
      // never leaks into the cells after it.
      cell.info = ExportCellInfo();
      cell.text.clear();
      cell.value = 0;
      cell.kind = kExportEmpty;
      document_.GetExportCell(row_, modelColumns_[k], cell.text, &cell.value, &cell.kind, cell.info);
    }
    // The return skips the loop's own increment, so the row is stepped past here; otherwise the
    // next call would give it again.
    ++row_;
    ++given_;
    return true;
  }
  return false;
}

void WriteExportTable(int formatCode, OutputSink* unit, ExportTableReader& table) {
  const std::unique_ptr<ETableCopy> writer = MakeTableWriter(formatCode);
  writer->SetOutputUnit(unit);
  const int header = table.HeaderRow();
  // Counts the heading row too: 10 data rows under headings make 11, with the data in writer rows
  // 1 to 10.
  const int rows = table.AnnouncedRows() + header;
  writer->BeginFile(rows, table.AnnouncedColumns());
  writer->BeginPlainColumns();
  const std::vector<int>& modelColumns = table.ModelColumns();
  const int defined = static_cast<int>(modelColumns.size());
  for (int k = 0; k < defined; ++k) writer->DefineColumn(k, table.HeadingInfo()[k].width, table.HeadingInfo()[k].decimals);
  writer->EndColumns();

  if (header) {
    writer->BeginRow(0);
    for (int k = 0; k < defined; ++k)
      writer->WriteSeriesName(k, table.Headings()[k].c_str(), kReportColumnHeading, table.HeadingInfo()[k].width,
                              nullptr);
    writer->EndRow(0);
  }

  std::vector<ExportCell> cells;
  std::vector<std::int32_t> spans(static_cast<std::size_t>(defined));
  // The row limit is tested before NextRow, so no row beyond the announced count is taken from the
  // reader; a reader that runs out sooner ends the loop as well.
  for (int r = header; r < rows && table.NextRow(cells); ++r) {
    writer->BeginRow(r);
    for (int k = 0; k < defined; ++k) {
      // Kept for the second pass, so that a label is written with the same span its cell was
      // defined with.
      spans[k] = ExportedSpanEnd(cells[k].info.spanEnd, k, modelColumns);
      writer->DefineCell(k, spans[k], cells[k].info.style);
    }
    writer->EndCellDefinitions();
    for (int k = 0; k < defined; ++k) WriteCell(*writer, r, k, cells[k], spans[k]);
    writer->EndRow(r);
  }
  writer->EndFile();
  writer->CloseOutput();
}

bool FormatHoldsTable(int formatCode, const ExportTableReader& table) {
  // The writer is made only to be asked and is gone after the answer; a code without a table
  // writer raises 1551 here too.
  return MakeTableWriter(formatCode)->HoldsTable(table.AnnouncedRows() + table.HeaderRow(), table.AnnouncedColumns());
}
