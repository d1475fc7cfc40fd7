// Paste: the clipboard's table in new rows of the grid.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/io/memory_unit.h"
#include "core/memory/ememory.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_read.h"
#include "gui/framework/clipboard_kinds.h"
#include "gui/report/grid_from_cells.h"
#include "gui/report/spreadsheet_document.h"

namespace {

// The clipboard formats Paste takes, the first one there, with the reader
// of each.
struct PasteSource {
  ClipboardKind kind;
  int format;
};
constexpr PasteSource kPasteSources[] = {
    {kClipboardWk1, kFormatWKS}, {kClipboardDif, kFormatDIF}, {kClipboardText, kFormatPRN}};

constexpr CellRect kWholeTable = {0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

}  // namespace

void ESpreadSheetDocument::Paste() {
  platform::WindowSystem* system = Host().System();
  if (!system) return;
  std::string bytes;
  int format = 0;
  for (const PasteSource& source : kPasteSources)
    if (GetClipboardBytes(*system, source.kind, bytes)) {
      format = source.format;
      break;
    }
  if (!format || bytes.empty()) return;

  // The block is read as the clipboard holds it, its own length: nothing
  // is added to the bytes.
  TempLevelScope level;
  MEMORYUNIT unit("paste");
  unit.MEMORYDEVICE::Write(bytes.data(), 1, bytes.size());
  unit.MEMORYDEVICE::Rewind();
  std::unique_ptr<EBaseRead> made(MakeDataReader(format));
  auto* reader = dynamic_cast<ETableRead*>(made.get());
  if (!reader) return;
  reader->SetUnit(&unit);
  if (!reader->Open()) return;
  reader->LoadCells();
  SPREADREPORT_TEMP block(1);
  PutReadCells(reader->Cells(), kWholeTable, block);
  reader->Close();

  std::int32_t rows = 0, columns = 0;
  block.GetExtent(rows, columns);
  if (rows <= 0 || columns <= 0) return;
  const int row = CurrentRow(), column = CurrentColumn();
  grid_->InsertRows(row, rows);
  grid_->Merge(block, row, column);
  grid_->FitColumns(column, column + columns - 1);
  SetModified();
  GridChanged();
}
