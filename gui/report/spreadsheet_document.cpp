/*
 * Shows a report grid as a table window and hands the same cells to the export. Both read the grid
 * through FormatCell: GetCellText for the table, GetExportCell for the export. A column's shown
 * width combines the width from its layout record, resolved in this window's font through
 * ResolveAttribute, with its widest text, cached in widestTexts_. Whoever changes the grid must
 * drop that cache, as GridChanged and ReplaceGrid do, or columns keep the widths of old texts.
 */
#include "gui/report/spreadsheet_document.h"

#include <algorithm>

#include "gui/framework/command_ids.h"
#include "gui/twod/document_menus.h"
#include "platform/window_system.h"

namespace {

// The character a column of numbers is measured in.
constexpr char kDigit = '0';
// A position a span covers: no cell of its own, like an empty one.
constexpr std::int32_t kCellSpanned = 9;

// The export's cell kinds are the report's display kinds.
static_assert(int{kExportText} == int{CellDisplay::kText} && int{kExportReal} == int{CellDisplay::kReal} &&
              int{kExportInteger} == int{CellDisplay::kInteger} && int{kExportEmpty} == int{CellDisplay::kEmpty});
// spanEnd passes from CellDisplay to the export and the table without conversion, so the special
// values must agree.
static_assert(ExportCellInfo::kOwnColumn == kReportNoSpan && ExportCellInfo::kRestOfRow == kReportLast);
static_assert(CellInfo::kOwnColumn == kReportNoSpan && CellInfo::kToViewEdge == kReportLast);

}  // namespace

// The window has the font, so it turns a width in characters into pixels for the grid.
std::int32_t SpreadSheetGrid::ResolveAttribute(std::int32_t width, std::int32_t kindCharacter) {
  return owner_.ResolveAttribute(width, kindCharacter);
}

ESpreadSheetDocument::ESpreadSheetDocument(WindowHost& host)
    : EWindow(host),
      EDocument(host),
      ETwoDDisplayDocument(host, kDocumentFlags, kTableFlags),
      EExportDocument(host),
      grid_(std::make_unique<SpreadSheetGrid>(*this)) {}

ESpreadSheetDocument::ESpreadSheetDocument(WindowHost& host, const SPREADREPORT& report)
    : EWindow(host),
      EDocument(host),
      ETwoDDisplayDocument(host, kDocumentFlags, kTableFlags),
      EExportDocument(host),
      grid_(std::make_unique<SpreadSheetGrid>(*this, report)) {
  // The copied records may hold widths resolved in another window's font.
  ForgetDisplayWidths();
}

ESpreadSheetDocument::~ESpreadSheetDocument() = default;

// Hands the old grid back to the caller. The new one must not be null, since its columns are
// walked at once.
std::unique_ptr<SpreadSheetGrid> ESpreadSheetDocument::ReplaceGrid(std::unique_ptr<SpreadSheetGrid> grid) {
  std::swap(grid, grid_);
  ForgetDisplayWidths();
  // The selection belonged to the old grid.
  BeginChange();
  SelectAllCells(0);
  RefreshSelection();
  return grid;
}

// Clears both width stores: the measured texts here and the resolved widths in the grid's records,
// where -1 stands for not resolved yet.
void ESpreadSheetDocument::ForgetDisplayWidths() {
  widestTexts_.clear();
  for (std::int32_t c = 0; c < grid_->ColumnCount(); ++c) {
    ReportAttribute record;
    if (!grid_->GetAttributeRecord(c, record) || record.displayWidth == -1) continue;
    record.displayWidth = -1;
    grid_->StoreAttributeRecord(c, record);
  }
}

// A length of 8 with kind 0 gives the width of eight zeros plus one CharWidth.
int ESpreadSheetDocument::ResolveAttribute(int length, int kindCharacter) {
  // The width is kept in the grid: measured in the font, never before.
  if (CharWidth() == 0) MeasureFont();
  const char c = kindCharacter == 0 ? kDigit : static_cast<char>(kindCharacter);
  return RepeatedCharWidth(length, c) + CharWidth();
}

int ESpreadSheetDocument::GetTableSize(int* rows, int* columns) {
  std::int32_t r = 0, c = 0;
  grid_->GetExtent(r, c);
  *rows = r;
  *columns = c;
  return 1;
}

// Tells three outcomes apart: a dead cell gives kCellBlankTitle, an empty, spanned or invisible
// one kCellCovered, and the rest kCellText. Only kCellText comes with text, a span or a selection
// mark; alignment and decimals are filled in for the other two as well.
int ESpreadSheetDocument::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  ReportCell cell;
  grid_->GetCell(row, column, cell);
  char shown[SPREADREPORT::kDisplayBytes];
  double value = 0;
  CellDisplay display;
  std::int32_t kind = 0;
  const int visible = grid_->FormatCell(row, column, shown, value, display, kind);
  info->selected = 0;
  info->alignment = display.alignment;
  info->decimals = display.decimalWidth;
  info->spanEnd = CellInfo::kOwnColumn;
  text.clear();
  if (cell.BaseKind() == kCellDead) return kCellBlankTitle;
  // Not drawn: the background shows, or a span from the left covers it.
  if (cell.BaseKind() == kCellEmpty || cell.BaseKind() == kCellSpanned || !visible) return kCellCovered;
  text = shown;
  // A span that ends in its own column is no span: in column 3, spanEnd 3 becomes kOwnColumn,
  // while 5 is kept.
  info->spanEnd = display.spanEnd == column ? CellInfo::kOwnColumn : display.spanEnd;
  info->selected = HasSelection() && Current().Contains(row, column) ? 1 : 0;
  return kCellText;
}

// Returns the column's width, or 0 and an empty title when it has no layout record.
int ESpreadSheetDocument::GetColumnTitle(int column, std::string& text, int* alignment) {
  ReportAttribute record;
  *alignment = 2;
  if (!grid_->GetAttributeRecord(column, record)) {
    text.clear();
    return 0;
  }
  text = record.header;
  return GetColumnWidth(column);
}

// The wider of layout and widest text wins: a designed 80 with a widest text of 90 and a CharWidth
// of 8 gives 98.
int ESpreadSheetDocument::GetColumnWidth(int column) {
  const int designed = grid_->DisplayWidth(column);
  // A column without a layout record is not shown.
  if (designed == 0 || column < 0) return designed;
  // New slots start at -1, not measured yet; a stored 0 counts as measured and is not measured
  // again.
  if (static_cast<std::size_t>(column) >= widestTexts_.size()) widestTexts_.resize(column + 1, -1);
  int& widest = widestTexts_[column];
  if (widest < 0) widest = WidestColumnText(column);
  // A cell keeps half a character of margin on either side.
  return std::max(designed, widest > 0 ? widest + CharWidth() : 0);
}

// ---- the export's view

int ESpreadSheetDocument::GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) {
  CellInfo cell;
  const int result = GetCellText(row, column, text, &cell);
  info.alignment = cell.alignment;
  info.decimals = cell.decimals;
  ReportAttribute record;
  if (grid_->GetAttributeRecord(column, record)) info.width = std::max(record.width, 0);
  return result == kCellText ? 1 : 0;
}

// selectionOnly matters only while there is a selection; without one the whole table is counted.
int ESpreadSheetDocument::GetExportRowCount(int selectionOnly) {
  if (selectionOnly && HasSelection()) return SelectedRowCount();
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  return rows;
}

int ESpreadSheetDocument::GetExportColumnCount(int selectionOnly) {
  if (selectionOnly && HasSelection()) return SelectedColumnCount();
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  return columns;
}

// Takes a table row, not a position in the export: with rows 3 to 5 selected, rows 3, 4 and 5 pass
// and row 0 does not.
int ESpreadSheetDocument::IsRowExported(int selectionOnly, int row) {
  if (selectionOnly && HasSelection()) return Current().firstRow <= row && row <= Current().lastRow ? 1 : 0;
  return 1;
}

int ESpreadSheetDocument::IsColumnExported(int selectionOnly, int column) {
  if (selectionOnly && HasSelection())
    return Current().firstColumn <= column && column <= Current().lastColumn ? 1 : 0;
  return 1;
}

// Without a layout record, text and info stay as the caller passed them.
void ESpreadSheetDocument::GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) {
  ReportAttribute record;
  if (!grid_->GetAttributeRecord(column, record)) return;
  text = record.header;
  info.width = std::max(record.width, 0);
  // Numbers right, texts left, as the printer's columns align them.
  info.alignment = record.kindCharacter == 0 ? 1 : 0;
}

void ESpreadSheetDocument::GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                                         ExportCellInfo& info) {
  char shown[SPREADREPORT::kDisplayBytes];
  CellDisplay display;
  std::int32_t displayKind = CellDisplay::kEmpty;
  // A cell that cannot be formatted is reported by its kind alone; text and info are left
  // untouched.
  if (!grid_->FormatCell(row, column, shown, *value, display, displayKind)) {
    *kind = kExportEmpty;
    return;
  }
  text = shown;
  *kind = displayKind;
  info.alignment = display.alignment;
  info.decimals = display.decimalWidth;
  info.spanEnd = display.spanEnd;
}

int ESpreadSheetDocument::GetRowStyle(int row) { return grid_->RowAttributeWidth(row); }

// ---- commands

void ESpreadSheetDocument::SelectAll() {
  BeginChange();
  SelectAllCells(1);
  RefreshSelection();
}

void ESpreadSheetDocument::UpdateDocumentMenus() {
  ETwoDDisplayDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  for (int id : {command::kClose, command::kCut, command::kCopy, command::kCopySpecial, command::kSelectAll,
                 command::kPaste})
    EnableDocumentCommand(host, id, true);
  if (platform::WindowSystem* system = host.System())
    system->SetMenuItemText(host.OwnerFrame(), command::kCopySpecial, "Copy as TeX", "");
  for (int id : {command::kDelete, command::kFind, command::kFindNext, command::kReplace})
    EnableDocumentCommand(host, id, false);
  // Relies on the view command ids from the first to the last being consecutive.
  for (int id = command::kViewTimeSeriesGraph; id <= command::kViewDataTable; ++id)
    EnableDocumentCommand(host, id, false);
}

// For cells changed in place. The cache is cleared first, so that a width asked for during the two
// calls below is measured from the new texts.
void ESpreadSheetDocument::GridChanged() {
  widestTexts_.clear();
  UpdateScrollRanges();
  Relayout();
}

// Without a selection of at least one row and column, the current cell stands in as a block of
// one.
CellRect ESpreadSheetDocument::SelectedBlock() {
  if (HasSelection() && SelectedRowCount() > 0 && SelectedColumnCount() > 0) return Current();
  return {CurrentRow(), CurrentColumn(), CurrentRow(), CurrentColumn()};
}
