/*
 * Keeps a private copy of an array and serves it as a grid whose cells can be drawn, edited,
 * exported and copied. LoadMatrix fills the copy first; drawing, editing and export then reach it
 * through ValueIndex, which maps a cell to its place in storage. An edit goes from the accepted
 * text through EditCell, which records the old and new value, to StoreCell; undo and redo replay
 * such records straight through StoreCell. Edits reach the outside array in Save, and a picking
 * window's result is written in OnClosing, before the interactive wait is released.
 */
#include "gui/matrix/matrix_spread.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/dialog_field_rules.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/toolbar.h"
#include "gui/twod/document_menus.h"
#include "language/interpreter/run_state.h"

namespace {

constexpr const char* kMatrixWindowKind = "MatrixEditor";
constexpr const char* kMatrixExportTitle = "Export Matrix";
constexpr const char* kMatrixEditStep = "Edit";
constexpr const char* kMatrixBadNumber = "Bad number";
constexpr const char* kMatrixCopyTeXLabel = "Copy to TeX";
// The item's name in the Edit menu of the other windows.
constexpr const char* kMatrixCopySpecialLabel = "Copy Special...";
// The message of a write into an array that is gone.
constexpr int kMatrixArrayGone = 1947;
constexpr int kMatrixRefreshChanged = 0;

// Pictures of the toolbar pictures table: Export, Print, Select All, Copy,
// Copy as TeX, Undo, Missing Value, Find Maximum, Find Minimum.
ToolbarButton matrixToolbar[] = {
    {214, 0, MatrixSpread::kButtonExport},   {131, 0, MatrixSpread::kButtonPrint},
    {0, 0, 0},                               {151, 0, MatrixSpread::kButtonSelectAll},
    {104, 0, MatrixSpread::kButtonCopy},     {215, 0, MatrixSpread::kButtonCopyTeX},
    {0, 0, 0},                               {101, 0, MatrixSpread::kButtonUndo},
    {1003, 0, MatrixSpread::kButtonMissing}, {0, 0, 0},
    {1004, 0, MatrixSpread::kButtonLargest}, {1005, 0, MatrixSpread::kButtonSmallest},
    {0, 0, -1},
};

// The digits after the percent sign of a number format; -1 without any.
int MatrixFormatWidth(const std::string& format) {
  // The width is read only from digits right after the first percent sign: "%12.4f" gives 12,
  // while "%f" and "%-8f" give -1, which SetCellFormat then outweighs with the label width.
  const std::size_t percent = format.find('%');
  if (percent == std::string::npos || percent + 1 >= format.size() ||
      !std::isdigit(static_cast<unsigned char>(format[percent + 1])))
    return -1;
  return std::atoi(format.c_str() + percent + 1);
}

// A typed cell text: a missing value, or a plain number (no exponent).
bool MatrixCellNumber(const std::string& text, double* value) {
  return ParseMissingValueText(text.c_str(), value) ||
         ParseBoundedNumber(text.c_str(), value, true, kNoNumberBound, kNoNumberBound) == kNumberRead;
}

}  // namespace

MatrixSpread::MatrixSpread(WindowHost& host, int documentFlags, int tableFlags, bool editable, bool waits,
                           std::shared_ptr<MatrixWindowArrays> arrays)
    : EWindow(host),
      EDocument(host),
      ETwoDDisplayDocument(host, documentFlags | (editable ? 0 : kCellsReadOnly), tableFlags),
      EExportDocument(host),
      EUndoDocument(host),
      editable_(editable),
      waits_(waits),
      arrays_(std::move(arrays)) {
  if (editable_) editor_ = std::make_unique<CellEditBox>(*this, true);
  // The wait count is raised once here, and waitHeld_ remembers that this window owes one release,
  // which OnClosing or else the destructor pays.
  if (waits_) {
    ChangeInteractiveWait(1);
    waitHeld_ = true;
  }
}

MatrixSpread::~MatrixSpread() {
  // The history's records own nothing, but its own clearing runs here.
  ClearHistory();
  // OnClosing clears waitHeld_, so this releases only for a window destroyed without OnClosing
  // having run; the count test keeps the count from falling below zero.
  if (waitHeld_ && RunState().interactiveWaitCount.load() > 0) ChangeInteractiveWait(-1);
}

// ---- Contents.

void MatrixSpread::SetCellFormat(const std::string& format) {
  cellFormat_ = format;
  cellWidth_ = MatrixFormatWidth(format);
  // The column must hold both the formatted numbers and its labels: format width 12 with labels of
  // 15 characters gives 15.
  columnWidth_ = std::max(cellWidth_, columnLabelWidth_);
}

void MatrixSpread::LoadMatrix(const MatrixWindowRequest& request) {
  kind_ = request.kind;
  rows_ = request.rows;
  columns_ = request.columns;
  values_ = request.values;
  SetCellFormat(request.cellFormat);
  SetTableSize(rows_, columns_);
}

void MatrixSpread::SetLabels(const std::vector<std::string>& labels, int which) {
  std::vector<std::string>& target = which == 0 ? columnLabels_ : rowLabels_;
  const int n = which == 0 ? columns_ : rows_;
  if (which == 0) columnWidth_ = std::max(cellWidth_, columnLabelWidth_);
  else rowTitleWidth_ = kRowTitleWidth;
  // A list shorter than the dimension changes no labels, so n must already be known: LoadMatrix
  // has to run before SetLabels. A longer list is cut to n entries.
  if (labels.size() < static_cast<std::size_t>(n) || n == 0) return;
  target.assign(labels.begin(), labels.begin() + n);
  int longest = 0;
  for (std::string& label : target) {
    // The cut comes before measuring, so longest never exceeds kLabelLength: a 50-character label
    // counts as 39.
    if (label.size() > static_cast<std::size_t>(kLabelLength)) label.resize(kLabelLength);
    longest = std::max(longest, static_cast<int>(label.size()));
  }
  if (which == 0) {
    columnLabelWidth_ = longest;
    columnWidth_ = std::max(cellWidth_, longest);
  } else {
    rowTitleWidth_ = longest + 1;
  }
}

void MatrixSpread::SetCaption(const std::string& caption, int lines) {
  caption_ = caption;
  SetHeaderLineCount(lines);
}

void MatrixSpread::GetCaptionLine(int k, std::string& text) {
  std::size_t start = 0;
  for (int i = 0; i < k && start != std::string::npos; ++i) {
    start = caption_.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start > caption_.size()) {
    text.clear();
    return;
  }
  const std::size_t end = caption_.find('\n', start);
  text = caption_.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::int64_t MatrixSpread::ValueIndex(int row, int column) const {
  // Cells outside the table give -1, which GetCellValue reports as a blank cell and StoreCell
  // ignores.
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return -1;
  std::int64_t index = 0;
  switch (kind_) {
    case matrixwindow::kSymmetric:
      // Only the lower triangle is stored, row after row, so row r starts at r * (r + 1) / 2: cell
      // (2, 1) is at 3 + 1 = 4. Cells above the diagonal are blank.
      if (row < column) return -1;
      index = std::int64_t{row} * (row + 1) / 2 + column;
      break;
    case matrixwindow::kRectangular:
      // Columns lie one after another: with 3 rows, cell (1, 2) is at 1 + 2 * 3 = 7. The 64-bit
      // factor keeps a large product from overflowing int.
      index = row + std::int64_t{column} * rows_;
      break;
    default:
      // A vector, and the one column of a packed or general matrix, in
      // storage order.
      index = row;
      break;
  }
  // When the copy holds fewer values than the shape implies, the cells past its end count as blank
  // instead of being read beyond it.
  return index < static_cast<std::int64_t>(values_.size()) ? index : -1;
}

int MatrixSpread::GetCellValue(int row, int column, double* value) {
  const std::int64_t index = ValueIndex(row, column);
  if (index < 0) {
    *value = NAValue;
    return kCellNoNumber;
  }
  *value = values_[static_cast<std::size_t>(index)];
  return kCellNumber;
}

void MatrixSpread::StoreCell(int row, int column, double value) {
  // A symmetric cell above the diagonal stands for its mirror.
  if (kind_ == matrixwindow::kSymmetric && row < column) std::swap(row, column);
  const std::int64_t index = ValueIndex(row, column);
  if (index < 0) return;
  values_[static_cast<std::size_t>(index)] = value;
  RedrawCell(row, column);
}

std::string MatrixSpread::FormatValue(double value) const {
  char buffer[128];
  FormatToBuffer(buffer, sizeof buffer, cellFormat_.c_str(), value);
  return buffer;
}

// ---- Editing.

int MatrixSpread::RejectEditText(const std::string& text) {
  double value = 0;
  if (MatrixCellNumber(text, &value)) return 0;
  Requests().Alert(kMatrixBadNumber);
  return 1;
}

void MatrixSpread::StoreEditText(const std::string& text) {
  double value = 0;
  // The text is parsed again because RejectEditText only judges it and keeps no value; text that
  // does not parse leaves the cell as it was.
  if (MatrixCellNumber(text, &value)) EditCell(EditedRow(), EditedColumn(), value);
}

void MatrixSpread::SetCurrentCellMissing() {
  if (editable_) EditCell(CurrentRow(), CurrentColumn(), NAValue);
}

void MatrixSpread::EditCell(int row, int column, double value) {
  double old = 0;
  // A blank cell, such as one above the diagonal of a symmetric matrix, ends here with no undo
  // step and no modified mark.
  if (GetCellValue(row, column, &old) != kCellNumber) return;
  // The old value must be captured before StoreCell overwrites it, or undo would have nothing to
  // return to.
  const CellEdit edit{row, column, old, value};
  BeginStep(kMatrixEditStep);
  AddRecord(kCellEditRecord, &edit, sizeof edit);
  EndStep();
  SetModified();
  StoreCell(row, column, value);
}

int MatrixSpread::UndoRecord(int kind, const void* data, int length) { return ReplayCellEdit(kind, data, length, 0); }

int MatrixSpread::RedoRecord(int kind, const void* data, int length) { return ReplayCellEdit(kind, data, length, 1); }

// Undo picks oldValue and redo newValue: after 3 was changed to 5, undo stores 3 and redo stores
// 5. It calls StoreCell, not EditCell, so a replay adds no record of its own.
int MatrixSpread::ReplayCellEdit(int kind, const void* data, int length, int redo) {
  if (kind != kCellEditRecord || length != static_cast<int>(sizeof(CellEdit))) return 0;
  CellEdit edit;
  // The record arrives as raw bytes of the length checked above; copying them into a local
  // CellEdit avoids relying on the alignment of data.
  std::memcpy(&edit, data, sizeof edit);
  StoreCell(edit.row, edit.column, redo ? edit.newValue : edit.oldValue);
  RedrawFocusBox(1);
  return 1;
}

int MatrixSpread::Save() {
  if (arrays_ && !arrays_->StoreValues(rows_, columns_, values_)) ShowNumberedAlert(kMatrixArrayGone, GetName());
  modified_ = 0;
  return 1;
}

// ---- The table.

int MatrixSpread::GetTableSize(int* rows, int* columns) {
  *rows = rows_;
  *columns = columns_;
  return 1;
}

int MatrixSpread::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  double value = 0;
  // Blank cells leave before formatting, so the NA in value is not shown in them, while a stored
  // missing value goes on to FormatValue.
  if (GetCellValue(row, column, &value) != kCellNumber) return BlankCellText(text, info);
  text = FormatValue(value);
  // Through the selection part the window kind adds (a qualified call
  // would answer the base's "never selected").
  ESelectCells& cells = *this;
  info->selected = cells.IsSelected({row, column});
  info->alignment = 1;
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellText;
}

int MatrixSpread::GetColumnTitle(int column, std::string& text, int* alignment) {
  text = column < static_cast<int>(columnLabels_.size()) ? columnLabels_[column] : std::to_string(column + 1);
  *alignment = 1;
  return 1;
}

// Both factors are raised to at least 1, so a column never has zero width; 12 characters at a
// character width of 7 give 84.
int MatrixSpread::GetColumnWidth(int) { return std::max(columnWidth_, 1) * std::max(CharWidth(), 1); }

int MatrixSpread::GetRowTitle(int row, std::string& text, int* alignment) {
  text = row < static_cast<int>(rowLabels_.size()) ? rowLabels_[row] : std::to_string(row + 1);
  *alignment = 0;
  return 1;
}

int MatrixSpread::GetRowTitleWidth(int) { return rowTitleWidth_ * std::max(CharWidth(), 1); }

void MatrixSpread::GetEditBoxRect(ClientRect* out) {
  ETwoDDisplayDocument::GetEditBoxRect(out);
  const int below = HeaderLineCount() * LineHeight();
  out->top += below;
  out->bottom += below;
}

void MatrixSpread::OnUserMessage() {
  ETwoDDisplayDocument::OnUserMessage();
  // An empty table has no cell to edit, and an editor that is already open must not be started
  // over.
  if (editable_ && !EditOpen() && rows_ > 0 && columns_ > 0) BeginEditCell(CurrentRow(), CurrentColumn(), 0);
}

// ---- Export and copy.

int MatrixSpread::GetExportRowCount(int selectionOnly) {
  // The count must match the rows IsRowExported lets through, so both use the same test; a
  // selection-only request without a selection covers the whole table.
  if (!selectionOnly || !HasTableSelection()) return rows_;
  int n = 0;
  for (int row = 0; row < rows_; ++row) n += RowInSelection(row) ? 1 : 0;
  return n;
}

int MatrixSpread::GetExportColumnCount(int selectionOnly) {
  if (!selectionOnly || !HasTableSelection()) return columns_;
  int n = 0;
  for (int column = 0; column < columns_; ++column) n += ColumnInSelection(column) ? 1 : 0;
  return n;
}

int MatrixSpread::IsRowExported(int selectionOnly, int row) {
  return !selectionOnly || !HasTableSelection() || RowInSelection(row) ? 1 : 0;
}

int MatrixSpread::IsColumnExported(int selectionOnly, int column) {
  return !selectionOnly || !HasTableSelection() || ColumnInSelection(column) ? 1 : 0;
}

void MatrixSpread::GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) {
  int alignment = 0;
  GetColumnTitle(column, text, &alignment);
  info.width = columnWidth_;
  info.alignment = alignment;
}

void MatrixSpread::GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                                 ExportCellInfo& info) {
  info.width = columnWidth_;
  info.alignment = 1;
  // Blank and missing differ here: a blank cell is exported as kExportEmpty, a missing one as
  // kExportReal with the text "NA" and the missing value itself.
  if (GetCellValue(row, column, value) != kCellNumber) {
    text.clear();
    *kind = kExportEmpty;
    return;
  }
  // A missing value goes through the writer's own NA.
  text = IsNA(*value) ? "NA" : FormatValue(*value);
  *kind = kExportReal;
}

int MatrixSpread::GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) {
  double value = 0;
  int kind = 0;
  GetExportCell(row, column, text, &value, &kind, info);
  return 1;
}

int MatrixSpread::Export() { return ExportWithDialog(kMatrixExportTitle); }

void MatrixSpread::Copy() {
  // Unlike a selection-only export, copying without a selection does nothing rather than taking
  // the whole table.
  if (HasTableSelection()) CopySpecialToClipboard();
}

// ---- The document.

int MatrixSpread::DoToolbarCommand(int button) {
  switch (button) {
    case kButtonExport:
    case kButtonExportToo:
      Export();
      return 1;
    case kButtonPrint:
      Print();
      return 1;
    case kButtonSelectAll:
      SelectAll();
      return 1;
    case kButtonCopy:
      Copy();
      return 1;
    case kButtonCopyTeX:
      if (HasTableSelection()) CopySpecial();
      return 1;
    case kButtonUndo:
      Undo();
      return 1;
    case kButtonMissing:
      SetCurrentCellMissing();
      return 1;
    case kButtonLargest:
    case kButtonSmallest:
      FindExtremeInSelection(button == kButtonLargest ? 1 : 0);
      return 1;
    case kButtonClose:
      Close();
      return 1;
    default:
      return ETableEditDocument::DoToolbarCommand(button);
  }
}

void MatrixSpread::OnAppNotify(int code, int argument) {
  // The notice is consumed here: after Close it does not go on to the base handler.
  if (code == kCloseMatrixWindowsNotice) {
    Close();
    return;
  }
  EDocument::OnAppNotify(code, argument);
}

void MatrixSpread::OnActivate() {
  ETwoDDisplayDocument::OnActivate();
  if (ToolbarButtonSet* set = ButtonSet()) set->SetEnabled(kButtonMissing, editable_);
  if (DocumentToolbar* toolbar = Host().Toolbar()) toolbar->RefreshButtons(kMatrixRefreshChanged);
}

void MatrixSpread::OnDeactivate() {
  ETwoDDisplayDocument::OnDeactivate();
  if (platform::WindowSystem* system = Host().System())
    system->SetMenuItemText(Host().OwnerFrame(), command::kCopySpecial, kMatrixCopySpecialLabel, "");
}

void MatrixSpread::OnClosing() {
  // The result is in the target before the wait that holds the program
  // ends.
  WriteResult();
  // Clearing waitHeld_ keeps the destructor from releasing the same wait a second time.
  if (waitHeld_) {
    if (RunState().interactiveWaitCount.load() > 0) ChangeInteractiveWait(-1);
    waitHeld_ = false;
  }
}

int MatrixSpread::GetHelpTopic(int* context, const char** topic) {
  *topic = "matrixwindows";
  return 1;
}

void MatrixSpread::UpdateDocumentMenus() {
  ETwoDDisplayDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  // Select All is greyed only in the scattered picking windows (their own
  // override).
  for (int id : {command::kPrint, command::kSaveAs, command::kExport, command::kSelectAll})
    EnableDocumentCommand(host, id, true);
  for (int id : {command::kSave, command::kMerge, command::kPaste, command::kCut, command::kDelete, command::kFind,
                 command::kFindNext, command::kReplace})
    EnableDocumentCommand(host, id, false);
  const bool selected = HasTableSelection();
  EnableDocumentCommand(host, command::kCopy, selected);
  EnableDocumentCommand(host, command::kCopySpecial, selected);
  // The item sits in the owner frame's menu, so this name stays there until OnDeactivate puts the
  // other one back.
  if (platform::WindowSystem* system = host.System())
    system->SetMenuItemText(host.OwnerFrame(), command::kCopySpecial, kMatrixCopyTeXLabel, "");
}

int MatrixSpread::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = matrixToolbar;
  *name = kMatrixWindowKind;
  return 1;
}
