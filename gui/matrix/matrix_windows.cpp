/*
 * Builds the matrix window that a request asks for and joins each kind of selection to the shared
 * grid. OpenMatrixWindow chooses the class, then LoadMatrix sizes the grid and, through the
 * virtual SetTableSize, the selection of a picking window. In the display and row-picking kinds
 * the selection also limits what export and copy take. As a picking window closes, WriteResult
 * turns its selection into stored picks.
 */
#include "gui/matrix/matrix_windows.h"

#include "gui/framework/command_ids.h"
#include "gui/framework/drag_drop.h"
#include "gui/twod/document_menus.h"

// ---- MatrixDisplay.

MatrixDisplay::MatrixDisplay(WindowHost& host, bool readOnly, bool waits, std::shared_ptr<MatrixWindowArrays> arrays)
    : EWindow(host),
      EDocument(host),
      MatrixSpread(host, 0, EDragDrop::kSelectOnClick, !readOnly, waits, std::move(arrays)) {}

void MatrixDisplay::SelectAll() {
  BeginChange();
  SelectAllCells(1);
  RefreshSelection();
}

// Both bounds belong to the rectangle, so rows 2 to 4 export as three rows. An empty selection is
// not tested here, as the callers in MatrixSpread ask HasTableSelection first.
bool MatrixDisplay::RowInSelection(int row) { return Current().firstRow <= row && row <= Current().lastRow; }

bool MatrixDisplay::ColumnInSelection(int column) {
  return Current().firstColumn <= column && column <= Current().lastColumn;
}

void MatrixDisplay::FindExtremeInSelection(int largest) {
  // Without a rectangle to bound it, the search goes to FindExtreme instead.
  if (IsEmpty()) {
    FindExtreme(largest);
    return;
  }
  const CellRect& r = Current();
  FindExtremeIn(largest, r.firstRow, r.lastRow, r.firstColumn, r.lastColumn);
}

// ---- MatrixSelect.

MatrixSelect::MatrixSelect(WindowHost& host, std::shared_ptr<MatrixWindowArrays> arrays)
    : EWindow(host),
      EDocument(host),
      MatrixSpread(host, 0, EDragDrop::kSelectOnClick, false, true, std::move(arrays)),
      ETableLinearSelect(&rowList_) {}

void MatrixSelect::SetTableSize(int rows, int) { rowList_.Resize(rows, 0); }

void MatrixSelect::SelectAll() {
  BeginChange();
  SelectAllCells(1);
  RefreshSelection();
}

void MatrixSelect::WriteResult() {
  if (!Arrays()) return;
  Arrays()->StorePicks(
      PickEntries(matrixwindow::kRows, MatrixSpread::Rows(), MatrixSpread::Columns(), [this](int row, int) { return rowList_.IsSelected(row) != 0; }));
}

// ---- MatrixSelectScattered.

MatrixSelectScattered::MatrixSelectScattered(WindowHost& host, std::shared_ptr<MatrixWindowArrays> arrays,
                                             int pickStyle, std::vector<std::int32_t> initialPicks)
    : EWindow(host),
      EDocument(host),
      EScatteredSelect(ScatteredKindOfPickStyle(pickStyle)),
      MatrixSpread(host, 0, EDragDrop::kSelectOnClick, false, true, std::move(arrays)),
      ETableScatteredSelect(ScatteredKindOfPickStyle(pickStyle)),
      pickStyle_(pickStyle),
      initialPicks_(std::move(initialPicks)) {}

void MatrixSelectScattered::SetTableSize(int rows, int columns) {
  // The mask must have its size before the initial picks can be marked in it; each pick is
  // selected as a one-cell range.
  ResizeMask(rows, columns);
  for (const auto& [row, column] : InitialPickCells(pickStyle_, rows, columns, initialPicks_))
    EScatteredSelect::SelectRange({row, column}, {row, column}, 1);
}

void MatrixSelectScattered::UpdateDocumentMenus() {
  MatrixSpread::UpdateDocumentMenus();
  // Must follow the base call, which enables Select All; in the other order the item would end up
  // enabled.
  EnableDocumentCommand(Host(), command::kSelectAll, false);
}

void MatrixSelectScattered::WriteResult() {
  if (!Arrays()) return;
  Arrays()->StorePicks(PickEntries(pickStyle_, MatrixSpread::Rows(), MatrixSpread::Columns(), [this](int row, int column) {
    return EScatteredSelect::IsSelected({row, column}) != 0;
  }));
}

// ---- Making a window.

MatrixSpread* OpenMatrixWindow(WindowHost& host, const MatrixWindowRequest& request) {
  // The null return tells MatrixWindowRequests that no window was made, so it hands the request to
  // its base class.
  if (!host.System()) return nullptr;
  MatrixSpread* window = nullptr;
  switch (request.pickStyle) {
    case matrixwindow::kDisplay:
      window = new MatrixDisplay(host, !request.editable, request.waits, request.arrays);
      break;
    case matrixwindow::kRows:
      window = new MatrixSelect(host, request.arrays);
      break;
    default:
      window = new MatrixSelectScattered(host, request.arrays, request.pickStyle, request.initialPicks);
      break;
  }
  window->SetCaption(request.caption, request.captionLines);
  // SetLabels checks its lists against the row and column counts, so LoadMatrix precedes both
  // calls; Activate comes last, when the window has its contents.
  window->LoadMatrix(request);
  window->SetTitleFromPath(request.title);
  window->SetLabels(request.columnLabels, 0);
  window->SetLabels(request.rowLabels, 1);
  window->Activate();
  return window;
}
