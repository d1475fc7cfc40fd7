#pragma once
// A table window whose content is a report grid: cells of numbers,
// integers and labels with per-column formats, widths and titles. The
// grid is the model the table asks for every cell it paints; the window
// exports, prints and copies it, takes tables from the clipboard (Paste)
// and from data files (Import Data), and changes the number format of a
// block of cells (Report Formatting). Report windows build on it.
#include <memory>
#include <vector>

#include "core/report/spread_report.h"
#include "gui/export/export_document.h"
#include "gui/report/spreadsheet_grid.h"
#include "gui/report/text_advances.h"
#include "gui/table/table_rect_select.h"
#include "gui/twod/two_d_display_document.h"

class ESpreadSheetDocument : public ETwoDDisplayDocument, public EExportDocument, public ETableRectSelect {
 public:
  // Read-only cells with options 1 and 2; the cells are selected on a click.
  static constexpr int kDocumentFlags = 7;
  static constexpr int kTableFlags = 1;
  // The formats Import Data offers, the first preselected at first.
  static constexpr int kImportFormats[] = {122, 123, 125, 126, 127, 133, 134, 128};

  // An empty grid.
  explicit ESpreadSheetDocument(WindowHost& host);
  // A copy of the report, which later changes of the report do not reach.
  ESpreadSheetDocument(WindowHost& host, const SPREADREPORT& report);
  ~ESpreadSheetDocument() override;

  SPREADREPORT& Grid() { return *grid_; }
  const SPREADREPORT& Grid() const { return *grid_; }
  // A new grid takes the place of the old one, which the caller gets;
  // nothing stays selected.
  std::unique_ptr<SpreadSheetGrid> ReplaceGrid(std::unique_ptr<SpreadSheetGrid> grid);

  // The table's view of the grid.
  int GetTableSize(int* rows, int* columns) override;
  // Empty cells are not drawn (a span over them is), dead ones are drawn
  // blank in title colours; the selected flag follows the rectangle.
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  // The grid's width of the column, or more where its heading or one of
  // its own cells is wider in the table font.
  int GetColumnWidth(int column) override;

  // The export's view of the grid (the rectangle when selection-only).
  int GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) override;
  int GetExportRowCount(int selectionOnly) override;
  int GetExportColumnCount(int selectionOnly) override;
  int IsRowExported(int selectionOnly, int row) override;
  int IsColumnExported(int selectionOnly, int column) override;
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) override;
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo& info) override;
  int GetRowStyle(int row) override;

  // Pixels of `length` copies of the character (digits for numbers) in
  // the table font, plus the cell margin.
  int ResolveAttribute(int length, int kindCharacter);

  void MarkSelectionChanged() override { selectionChanged_ = 1; }
  int SelectionChanged() const { return selectionChanged_; }

  // Import Data: a file's cells (of the range and sheet chosen in the
  // data import dialog) become the grid; 1 when imported.
  int Merge() override;
  // The clipboard's table ("Wk1", DIF or text) in new rows at the current
  // cell's row, from its column on.
  void Paste() override;
  void SelectAll() override;
  // Report Formatting of the selected block (the current cell without one).
  int ChangeLayout() override;
  void UpdateDocumentMenus() override;

  // The export part's copy in one format and the grid's copy of rows.
  using EExportDocument::CopyToClipboard;
  using ETable::CopyToClipboard;

  // The selection parts come from the rectangle selection.
  int IsCellSelected(int row, int column) override { return ETableRectSelect::IsCellSelected(row, column); }
  void BeginMouseSelect(int key, int isKeyDown) override { ETableRectSelect::BeginMouseSelect(key, isKeyDown); }
  void ExtendMouseSelect(int key, int isKeyDown) override { ETableRectSelect::ExtendMouseSelect(key, isKeyDown); }
  void GetAnchorCell(SelectCell* out) override { ETableRectSelect::GetAnchorCell(out); }
  void SelectAtPointer(int keys, const SelectCell& cell) override { ETableRectSelect::SelectAtPointer(keys, cell); }
  void ExtendToPointer(int x, int y, int keys) override { ETableRectSelect::ExtendToPointer(x, y, keys); }
  void RedrawSelection() override { ETable::RedrawSelection(); }

 protected:
  // The grid changed its cells or widths: the table's sizes and widths
  // again, laid out and repainted.
  void GridChanged();
  // The selected block, or the current cell when nothing is selected.
  CellRect SelectedBlock();

 private:
  // Widths resolved elsewhere (in characters) are measured again here.
  void ForgetDisplayWidths();
  // Pixels of the widest text the column shows in its own cells or its
  // heading, as the table draws it.
  int WidestColumnText(int column);

  std::unique_ptr<SpreadSheetGrid> grid_;
  // The columns' widest texts (-1: not measured yet), measured when first
  // asked and again after the grid changed.
  std::vector<int> widestTexts_;
  std::unique_ptr<TextAdvances> advances_;
  int selectionChanged_ = 0;
};
