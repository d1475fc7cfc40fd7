/*
 * Shows a matrix as a grid in a dialog and lets the user edit its numbers or pick rows or cells.
 * Drawing, reading and editing reach the values through ValueIndex, which knows the storage order
 * of each matrix kind. An edited text is checked by AcceptEditText and written by StoreEditText,
 * which parses it again. The picking classes keep their selection apart from the values; IsPicked
 * answers from it both for drawing and for Picks. MakeUserDialogTable chooses the class and sets
 * up the selection once the object is complete.
 */
#include "wizards/user_dialogs/user_dialog_tables.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "gui/framework/dialog_field_rules.h"

namespace {

// The field width a printf number format names ("%14.7lf": 14); 0 when none.
int FormatFieldWidth(const std::string& format) {
  const std::size_t percent = format.find('%');
  if (percent == std::string::npos) return 0;
  std::size_t p = percent + 1;
  while (p < format.size() && std::string("-+ #0").find(format[p]) != std::string::npos) ++p;
  // atoi stops at the decimal point: "%-12.4lf" gives 12 once the flag is skipped, while "%.4lf"
  // gives 0.
  return std::atoi(format.c_str() + p);
}

}  // namespace

// ---- UserTableEditMatrix.

UserTableEditMatrix::UserTableEditMatrix(const MatrixWindowRequest& request)
    : kind_(request.kind),
      rows_(request.rows),
      columns_(request.columns),
      values_(request.values),
      columnTitles_(request.columnLabels),
      rowTitles_(request.rowLabels) {
  // A request without values still needs an entry for each cell, because ValueIndex refuses an
  // index past the end of values_ and the cells would be blank and not editable.
  if (values_.empty()) FillMissing();
  SetNumberFormat(request.cellFormat, 5, 5);
  if (request.editable) {
    // Only an editable request gets an editor, so Editor() must be tested before use, as the
    // dialog's Validate does.
    editor_ = std::make_unique<CellEditBox>(*this, false);
    SetInPlace(1);
  }
}

// Detaches the editor while it still exists: editor_ is destroyed after this body but before the
// DialogTable base.
UserTableEditMatrix::~UserTableEditMatrix() { AttachEditor(nullptr); }

void UserTableEditMatrix::SetNumberFormat(const std::string& format, int minWidth, int titleWidth) {
  format_ = format;
  // The wider of the two wins: with a minimum of 5, "%14.7lf" gives 14 characters and "%.2lf"
  // gives 5.
  columnCharacters_ = std::max(minWidth, FormatFieldWidth(format));
  rowTitleCharacters_ = titleWidth;
}

void UserTableEditMatrix::FillMissing() {
  // Both factors are widened first, so a large matrix does not overflow int.
  values_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), NAValue);
}

std::int64_t UserTableEditMatrix::ValueIndex(int row, int column) const {
  // Must come first: a negative row or column could otherwise yield an index that looks valid.
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return -1;
  std::int64_t index = 0;
  switch (kind_) {
    case matrixwindow::kSymmetric:
      // The lower triangle by rows; a cell above the diagonal is its mirror.
      if (row < column) std::swap(row, column);
      // Row r starts after the r * (r + 1) / 2 entries of the rows above it. Cell (1, 3) is
      // swapped to (3, 1) and lies at 3 * 4 / 2 + 1 = 7.
      index = std::int64_t{row} * (row + 1) / 2 + column;
      break;
    case matrixwindow::kRectangular:
      // Stored column after column: with 4 rows, cell (1, 2) lies at 1 + 2 * 4 = 9.
      index = row + std::int64_t{column} * rows_;
      break;
    case matrixwindow::kVector:
      // The column plays no part: the entries simply follow the rows.
      index = row;
      break;
    default:
      index = row + std::int64_t{column} * rows_;
      break;
  }
  // The request's values may be fewer than its shape needs, so the index is also held against
  // their real number.
  return index < static_cast<std::int64_t>(values_.size()) ? index : -1;
}

// A cell outside the values reads as missing, so the caller cannot tell it from a stored missing
// value.
double UserTableEditMatrix::Value(int row, int column) const {
  const std::int64_t index = ValueIndex(row, column);
  return index < 0 ? NAValue : values_[static_cast<std::size_t>(index)];
}

int UserTableEditMatrix::GetTableSize(int* rows, int* columns) {
  *rows = rows_;
  *columns = columns_;
  return 1;
}

int UserTableEditMatrix::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  const std::int64_t index = ValueIndex(row, column);
  if (index < 0) return BlankCellText(text, info);
  char buffer[128];
  // The format must take exactly one double, the only argument given.
  FormatToBuffer(buffer, sizeof buffer, format_.c_str(), values_[static_cast<std::size_t>(index)]);
  text = buffer;
  // IsPicked is virtual, so a picking class decides here which cells are drawn as selected.
  info->selected = IsPicked(row, column) ? 1 : 0;
  info->alignment = 1;
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellText;
}

int UserTableEditMatrix::GetColumnTitle(int column, std::string& text, int* alignment) {
  if (column >= 0 && column < static_cast<int>(columnTitles_.size())) {
    text = columnTitles_[static_cast<std::size_t>(column)];
    *alignment = 0;
  } else {
    // Columns without a label are numbered from 1.
    text = std::to_string(column + 1);
    *alignment = 2;
  }
  return 1;
}

int UserTableEditMatrix::GetRowTitle(int row, std::string& text, int* alignment) {
  text = row >= 0 && row < static_cast<int>(rowTitles_.size()) ? rowTitles_[static_cast<std::size_t>(row)]
                                                               : std::to_string(row + 1);
  *alignment = 2;
  return 1;
}

// All columns share one width, measured in digits because the cells hold numbers.
int UserTableEditMatrix::GetColumnWidth(int column) { return RepeatedCharWidth(columnCharacters_, '0'); }

// Measured in M, a wide letter, because row titles can be words.
int UserTableEditMatrix::GetRowTitleWidth(int row) { return RepeatedCharWidth(rowTitleCharacters_, 'M'); }

// Only judges the text: the parsed value is dropped, and StoreEditText must accept the same forms.
int UserTableEditMatrix::AcceptEditText(const std::string& text) {
  double value = 0;
  if (ParseMissingValueText(text.c_str(), &value) ||
      ParseBoundedNumber(text.c_str(), &value, true, kNoNumberBound, kNoNumberBound) == kNumberRead)
    return 1;
  Requests().Alert("Bad number");
  return 0;
}

void UserTableEditMatrix::StoreEditText(const std::string& text) {
  double value = 0;
  // Text that does not parse leaves the old value in place.
  if (!ParseMissingValueText(text.c_str(), &value) &&
      ParseBoundedNumber(text.c_str(), &value, true, kNoNumberBound, kNoNumberBound) != kNumberRead)
    return;
  const std::int64_t index = ValueIndex(EditedRow(), EditedColumn());
  if (index < 0) return;
  values_[static_cast<std::size_t>(index)] = value;
  RedrawCell(EditedRow(), EditedColumn());
}

// ---- UserTableSelect.

UserTableSelect::UserTableSelect(const MatrixWindowRequest& request)
    : UserTableEditMatrix(request), ETableLinearSelect(&rowList_) {
  SetOptions(EDragDrop::kSelectOnClick);
}

// The row list gets its size from the matrix here; the picks passed in select nothing.
void UserTableSelect::InitSelection(const std::vector<std::int32_t>&) { rowList_.Resize(MatrixRows(), 0); }

std::vector<std::int32_t> UserTableSelect::Picks() {
  return PickEntries(matrixwindow::kRows, MatrixRows(), MatrixColumns(),
                     [this](int row, int column) { return IsPicked(row, column); });
}

// The column is ignored: a selected row counts as picked in each of its cells.
bool UserTableSelect::IsPicked(int row, int) { return rowList_.IsSelected(row) != 0; }

// ---- UserTableSelectScattered.

UserTableSelectScattered::UserTableSelectScattered(const MatrixWindowRequest& request, int pickStyle)
    : EScatteredSelect(ScatteredKindOfPickStyle(pickStyle)),
      UserTableEditMatrix(request),
      ETableScatteredSelect(ScatteredKindOfPickStyle(pickStyle)),
      pickStyle_(pickStyle) {
  // EScatteredSelect is a virtual base, so this class must construct it itself; the kind given to
  // ETableScatteredSelect alone would not reach it.
  SetOptions(EDragDrop::kSelectOnClick);
}

void UserTableSelectScattered::InitSelection(const std::vector<std::int32_t>& picks) {
  // The mask needs its size before cells can be selected in it.
  ResizeMask(MatrixRows(), MatrixColumns());
  // Each initial pick is selected as a range of one cell.
  for (const auto& [row, column] : InitialPickCells(pickStyle_, MatrixRows(), MatrixColumns(), picks))
    EScatteredSelect::SelectRange({row, column}, {row, column}, 1);
}

std::vector<std::int32_t> UserTableSelectScattered::Picks() {
  // Uses the same pick style as InitSelection, so the entries go back in the form in which they
  // came.
  return PickEntries(pickStyle_, MatrixRows(), MatrixColumns(),
                     [this](int row, int column) { return IsPicked(row, column); });
}

bool UserTableSelectScattered::IsPicked(int row, int column) {
  return EScatteredSelect::IsSelected({row, column}) != 0;
}

std::unique_ptr<UserTableEditMatrix> MakeUserDialogTable(const MatrixWindowRequest& request) {
  std::unique_ptr<UserTableEditMatrix> table;
  // Row picking uses the linear selection, the other picking styles the scattered one; a display
  // request gets the plain table, which may be editable.
  if (request.pickStyle == matrixwindow::kRows) table = std::make_unique<UserTableSelect>(request);
  else if (request.pickStyle != matrixwindow::kDisplay)
    table = std::make_unique<UserTableSelectScattered>(request, request.pickStyle);
  else table = std::make_unique<UserTableEditMatrix>(request);
  // Called here and not in the base constructor, where the virtual call would reach only the
  // base's empty version.
  table->InitSelection(request.initialPicks);
  return table;
}
