#include "gui/export/export_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_copy.h"
#include "gui/export/busy_mark.h"

namespace {

// A writer's heading kind for a report column.
constexpr std::int32_t kReportColumnHeading = 6;

// One cell of the row being written, as the document gave it.
struct ExportCell {
  std::string text;
  double value = 0;
  int kind = kExportEmpty;
  ExportCellInfo info;
};

// The exported column a model column's span ends in: the last exported
// column at or before it, never before the cell's own.
std::int32_t ExportedSpanEnd(int spanEnd, int column, const std::vector<int>& modelColumns) {
  if (spanEnd == ExportCellInfo::kOwnColumn || spanEnd == ExportCellInfo::kRestOfRow) return spanEnd;
  const auto past = std::upper_bound(modelColumns.begin(), modelColumns.end(), spanEnd);
  const int last = static_cast<int>(past - modelColumns.begin()) - 1;
  return std::max(last, column);
}

bool FitsInteger(double value) {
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

}  // namespace

EExportDocument::EExportDocument(WindowHost& host) : EWindow(host), EDocument(host) {}


int EExportDocument::ExportTable(int formatCode, OutputSink* unit, int selectionOnly) {
  char codeText[16];
  std::snprintf(codeText, sizeof codeText, "%d", formatCode);
  std::unique_ptr<EBaseCopy> made(RequireDataWriter(formatCode, codeText));
  auto* writer = dynamic_cast<ETableCopy*>(made.get());
  // A series writer has no table to take.
  if (!writer) RaiseError(1551, "Writing", codeText);
  writer->SetOutputUnit(unit);

  const int columns = std::max(0, GetExportColumnCount(selectionOnly));
  const int header = HasHeaderRow() ? 1 : 0;
  const int rows = std::max(0, GetExportRowCount(selectionOnly)) + header;
  BusyMark busy(Host());
  writer->BeginFile(rows, columns);
  writer->BeginPlainColumns();

  std::vector<int> modelColumns;  // ascending: the model column of each exported one
  std::vector<std::string> headings;
  std::vector<ExportCellInfo> headingInfo;
  modelColumns.reserve(static_cast<std::size_t>(columns));
  for (int c = 0; static_cast<int>(modelColumns.size()) < columns && c < std::numeric_limits<int>::max(); ++c) {
    if (!IsColumnExported(selectionOnly, c)) continue;
    std::string text;
    ExportCellInfo info;
    GetExportColumnHeader(c, text, info);
    writer->DefineColumn(static_cast<std::int32_t>(modelColumns.size()), info.width, info.decimals);
    modelColumns.push_back(c);
    headings.push_back(std::move(text));
    headingInfo.push_back(info);
  }
  writer->EndColumns();
  const int defined = static_cast<int>(modelColumns.size());

  if (header) {
    writer->BeginRow(0);
    for (int k = 0; k < defined; ++k)
      writer->WriteSeriesName(k, headings[k].c_str(), kReportColumnHeading, headingInfo[k].width, nullptr);
    writer->EndRow(0);
  }

  std::vector<ExportCell> cells(static_cast<std::size_t>(defined));
  std::vector<std::int32_t> spans(static_cast<std::size_t>(defined));
  int r = header;
  for (int row = 0; r < rows && row < std::numeric_limits<int>::max(); ++row) {
    if (!IsRowExported(selectionOnly, row)) continue;
    writer->BeginRow(r);
    for (int k = 0; k < defined; ++k) {
      ExportCell& cell = cells[k];
      // Each cell starts from a cleared record, so a span or a style
      // never leaks into the cells after it.
      cell.info = ExportCellInfo();
      cell.text.clear();
      cell.value = 0;
      cell.kind = kExportEmpty;
      GetExportCell(row, modelColumns[k], cell.text, &cell.value, &cell.kind, cell.info);
      spans[k] = ExportedSpanEnd(cell.info.spanEnd, k, modelColumns);
      writer->DefineCell(k, spans[k], cell.info.style);
    }
    writer->EndCellDefinitions();
    for (int k = 0; k < defined; ++k) WriteCell(*writer, r, k, cells[k], spans[k]);
    writer->EndRow(r);
    ++r;
  }
  writer->EndFile();
  writer->CloseOutput();
  return 1;
}

void EExportDocument::OpenReplacingUnit(UNIT& unit, int formatCode, const std::string& path) {
  constexpr int kMode = unitmode::kWrite | unitmode::kCreate | unitmode::kReplace;
  const int mode = FormatIsBinary(formatCode) ? kMode | unitmode::kBinary : kMode;
  unit.SetMode(mode & unitmode::kOpenBits);
  if (!unit.OpenPath(path, mode)) RaiseError(1803, path, OpenFailureReason(true));
  unit.SetFileName(path);
}

int EExportDocument::ExportToFile(int formatCode, int selectionOnly, const std::string& path) {
  // The file is written beside the old one and replaces it only once
  // whole: an export that fails leaves the old file as it was.
  UNIT unit("EXPORT");
  OpenReplacingUnit(unit, formatCode, path);
  return ExportTable(formatCode, &unit, selectionOnly);
}
