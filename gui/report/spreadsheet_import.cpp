// Import Data: a data file's cells become the window's grid, the range
// and the sheet chosen in the data import dialog.
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_read.h"
#include "gui/framework/file_dialogs.h"
#include "core/messages/numbered_alert.h"
#include "gui/report/grid_from_cells.h"
#include "gui/report/spreadsheet_document.h"
#include "gui/import/data_import_dialog.h"

namespace {

// The format chosen last, for the whole run.
int lastImportFormat = ESpreadSheetDocument::kImportFormats[0];

// The block of the reader's cells the dialog chose; the whole table
// before the dialog ran.
CellRect ChosenBlock(const ETableRead& reader) {
  const int lastRow = reader.bottomRow == kLastRowOrColumn ? reader.Cells().Rows() - 1 : reader.bottomRow;
  const int lastColumn = reader.rightColumn == kLastRowOrColumn ? reader.Cells().Columns() - 1 : reader.rightColumn;
  return {reader.topRow, reader.leftColumn, lastRow, lastColumn};
}

}  // namespace

int ESpreadSheetDocument::Merge() {
  const std::vector<int> formats(std::begin(kImportFormats), std::end(kImportFormats));
  std::string path;
  if (ChooseFileName(path, "Import Data", formats, lastImportFormat, 0) < 0) return 0;
  const int format = GetLastFileType();
  lastImportFormat = format;

  char codeText[16];
  std::snprintf(codeText, sizeof codeText, "%d", format);
  std::unique_ptr<EBaseRead> made(RequireDataReader(format, codeText));
  auto* reader = dynamic_cast<ETableRead*>(made.get());
  if (!reader) RaiseError(1551, "Reading", codeText);
  const int mode = FormatIsBinary(format) ? unitmode::kBinary : 0;
  UNIT unit("Data Import");
  unit.SetMode(mode);
  if (!unit.OpenPath(path, mode)) RaiseError(1803, path, OpenFailureReason(false));
  unit.SetFileName(path);
  reader->SetUnit(&unit);
  if (!reader->Open()) {
    ShowNumberedAlert(1943, path, reader->FormatDescription());
    return 0;
  }
  reader->LoadCells();

  // The grid shows the file's cells while the dialog runs (those of the
  // sheet chosen in it); Cancel brings the old grid back. The unit stays
  // open meanwhile: another sheet is read from it.
  const auto fill = [&](const CellRect& block) {
    auto grid = std::make_unique<SpreadSheetGrid>(*this);
    PutReadCells(reader->Cells(), block, *grid);
    grid->SetTitle(grid_->Title());
    std::unique_ptr<SpreadSheetGrid> old = ReplaceGrid(std::move(grid));
    GridChanged();
    return old;
  };
  std::unique_ptr<SpreadSheetGrid> before = fill(ChosenBlock(*reader));
  const int accepted = RunDataImportDialog(Host(), *reader, [&] { fill(ChosenBlock(*reader)); });
  if (accepted) {
    fill(ChosenBlock(*reader));
    SetModified();
  } else {
    ReplaceGrid(std::move(before));
    GridChanged();
  }
  reader->Close();
  unit.Close();
  return accepted;
}
