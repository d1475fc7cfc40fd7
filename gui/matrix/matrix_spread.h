#pragma once
// The common part of the matrix windows: a grid over the window's own copy
// of a REAL array with its cell format, labels and caption, the in-place
// editing of cells with undo, Save into the array, the close question,
// export and copy of the table, and the interactive wait a waiting window
// holds. The three window kinds (matrix_windows.h) add their selections.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/matrix_window.h"
#include "gui/export/export_document.h"
#include "gui/table/cell_edit_box.h"
#include "gui/twod/two_d_display_document.h"
#include "gui/framework/undo_document.h"

class MatrixSpread : public ETwoDDisplayDocument, public EExportDocument, public EUndoDocument {
 public:
  // The toolbar's commands.
  enum MatrixButton : int {
    kButtonExport = 1,
    kButtonPrint = 2,
    kButtonSelectAll = 3,
    kButtonCopy = 4,
    kButtonCopyTeX = 5,
    kButtonExportToo = 6,
    kButtonUndo = 7,
    kButtonMissing = 8,
    kButtonLargest = 9,
    kButtonSmallest = 10,
    kButtonClose = 99,
  };
  // The undo record of a cell edit.
  static constexpr int kCellEditRecord = 1;
  struct CellEdit {
    std::int32_t row;
    std::int32_t column;
    double oldValue;
    double newValue;
  };
  // Widths in characters: row titles without labels, column labels before
  // any are set.
  static constexpr int kRowTitleWidth = 5;
  static constexpr int kLabelLength = 39;
  // Notices: the application closes matrix windows (and report windows);
  // after every command.
  static constexpr int kCloseMatrixWindowsNotice = 1025;

  // documentFlags and tableFlags as ETwoDDisplayDocument takes them; a
  // waiting window holds the interpreter until it closes.
  MatrixSpread(WindowHost& host, int documentFlags, int tableFlags, bool editable, bool waits,
               std::shared_ptr<MatrixWindowArrays> arrays);
  ~MatrixSpread() override;

  // Virtual operations of the matrix windows.
  // 1 (after the alert "Bad number") when the text is neither a number nor
  // a missing value; 0 when it may be stored.
  virtual int RejectEditText(const std::string& text);
  void StoreEditText(const std::string& text) override;
  virtual void GetCaptionLine(int k, std::string& text);
  int GetCellValue(int row, int column, double* value) override;
  // The window kinds that pick size their selection here.
  virtual void SetTableSize(int rows, int columns) {}

  // The format text (a printf number format) and the widths it implies.
  void SetCellFormat(const std::string& format);
  // The request's array: kind, shape and storage copy, then the table size.
  void LoadMatrix(const MatrixWindowRequest& request);
  // which 0: column labels, 1: row labels; an empty list keeps numbers.
  void SetLabels(const std::vector<std::string>& labels, int which);
  void SetCaption(const std::string& caption, int lines);
  // One value into the copy (0-based cell), the cell redrawn.
  void StoreCell(int row, int column, double value);
  // The current cell becomes missing, as an edit.
  void SetCurrentCellMissing();

  // Overrides of the table.
  int GetCaptionLineCount() { return HeaderLineCount(); }
  void GetHeaderLine(int index, std::string& text) override { GetCaptionLine(index, text); }
  int GetTableSize(int* rows, int* columns) override;
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  int GetColumnWidth(int column) override;
  int GetRowTitle(int row, std::string& text, int* alignment) override;
  int GetRowTitleWidth(int row) override;
  int AcceptEditText(const std::string& text) override { return RejectEditText(text) ? 0 : 1; }
  // The edit line sits below the caption.
  void GetEditBoxRect(ClientRect* out) override;
  // Once the editor is there it shows the current cell.
  void OnUserMessage() override;
  int IsReadOnly() override { return editable_ ? 0 : 1; }

  // Overrides of the undo history.
  void OnHistoryChange() override { SetModified(); }
  int UndoRecord(int kind, const void* data, int length) override;
  int RedoRecord(int kind, const void* data, int length) override;

  // Overrides of the export part.
  int GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) override;
  int GetExportRowCount(int selectionOnly) override;
  int GetExportColumnCount(int selectionOnly) override;
  int IsRowExported(int selectionOnly, int row) override;
  int IsColumnExported(int selectionOnly, int column) override;
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) override;
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo& info) override;
  int CanExport() override { return 1; }

  // Overrides of the document.
  int DoToolbarCommand(int button) override;
  void OnAppNotify(int code, int argument) override;
  // The copy into the array; 1 (a gone array is reported, nothing written).
  int Save() override;
  int Export() override;
  void Copy() override;
  void CopySpecial() override { EExportDocument::CopySpecial(); }
  void Print() override { EExportDocument::Print(); }
  void Undo() override { EUndoDocument::Undo(); }
  void Redo() override { EUndoDocument::Redo(); }
  int CanUndo() override { return EUndoDocument::CanUndo(); }
  int CanRedo() override { return EUndoDocument::CanRedo(); }
  int GetUndoLabel(std::string& text) override { return EUndoDocument::GetUndoLabel(text); }
  int GetRedoLabel(std::string& text) override { return EUndoDocument::GetRedoLabel(text); }
  void OnActivate() override;
  // The Edit menu's Copy Special item gets its own name back.
  void OnDeactivate() override;
  void OnClosing() override;
  bool HoldsProgramWait() const override { return waitHeld_; }
  void UpdateDocumentMenus() override;
  // The close question when cells were edited.
  int CloseWithoutPrompt() override { return CloseWithPrompt(IsModified() ? 1 : 0); }
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  int GetHelpTopic(int* context, const char** topic) override;

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int Kind() const { return kind_; }
  bool Editable() const { return editable_; }
  bool Waits() const { return waits_; }
  const std::string& CellFormat() const { return cellFormat_; }
  int CellWidth() const { return cellWidth_; }
  int ColumnWidthInCharacters() const { return columnWidth_; }
  int RowTitleWidthInCharacters() const { return rowTitleWidth_; }
  const std::vector<double>& Values() const { return values_; }
  MatrixWindowArrays* Arrays() const { return arrays_.get(); }
  // The cell format applied to a value.
  std::string FormatValue(double value) const;

 protected:
  // Whether the cell takes part in a selection-only export or copy.
  virtual bool RowInSelection(int row) { return true; }
  virtual bool ColumnInSelection(int column) { return true; }
  virtual bool HasTableSelection() { return false; }
  // The picks are written as the window closes (picking windows).
  virtual void WriteResult() {}
  // The first cell of the selection (or of the table) holding the largest
  // (smallest) number becomes current.
  virtual void FindExtremeInSelection(int largest) { FindExtreme(largest); }
  // Where value (row, column) lies in the copy; -1 for a blank cell.
  std::int64_t ValueIndex(int row, int column) const;
  // The editor over the cells of an editable window.
  std::unique_ptr<CellEditBox> editor_;

 private:
  int rows_ = 0;
  int columns_ = 0;
  int kind_ = matrixwindow::kVector;
  std::vector<double> values_;
  bool editable_;
  bool waits_;
  int cellWidth_ = 1;
  int columnLabelWidth_ = 1;
  int columnWidth_ = 1;
  int rowTitleWidth_ = kRowTitleWidth;
  std::string caption_;
  std::string cellFormat_ = matrixwindow::kDefaultCellFormat;
  std::shared_ptr<MatrixWindowArrays> arrays_;
  std::vector<std::string> columnLabels_;
  std::vector<std::string> rowLabels_;
  bool waitHeld_ = false;

  // An edit of one cell as an undo step "Edit"; blank cells take none.
  void EditCell(int row, int column, double value);
  // A cell-edit record stores its old (redo 0) or new value again.
  int ReplayCellEdit(int kind, const void* data, int length, int redo);
};
