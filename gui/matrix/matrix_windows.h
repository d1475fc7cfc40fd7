#pragma once
// The three matrix windows: MatrixDisplay shows (and edits) an array with
// one rectangle of cells selected; MatrixSelect picks whole rows and
// MatrixSelectScattered picks one cell per row, one per column or one
// cell. A picking window writes its picks into its INTEGER target as it
// closes. Each selects as the table selection it derives from: the table
// is a virtual base of both the spreadsheet and the selection, so the
// selection's handling of pointer, keys and drawing holds as it stands.
#include <memory>

#include "gui/framework/elist.h"
#include "gui/matrix/matrix_spread.h"
#include "gui/matrix/open_matrix_window.h"
#include "gui/table/table_linear_select.h"
#include "gui/table/table_rect_select.h"
#include "gui/table/table_scattered_select.h"

class MatrixDisplay : public MatrixSpread, public ETableRectSelect {
 public:
  MatrixDisplay(WindowHost& host, bool readOnly, bool waits, std::shared_ptr<MatrixWindowArrays> arrays);

  void SelectAll() override;

 protected:
  bool RowInSelection(int row) override;
  bool ColumnInSelection(int column) override;
  bool HasTableSelection() override { return !IsEmpty(); }
  void FindExtremeInSelection(int largest) override;
};

class MatrixSelect : public MatrixSpread, public ETableLinearSelect {
 public:
  explicit MatrixSelect(WindowHost& host, std::shared_ptr<MatrixWindowArrays> arrays);

  void SetTableSize(int rows, int columns) override;
  void SelectAll() override;

 protected:
  bool RowInSelection(int row) override { return rowList_.IsSelected(row) != 0; }
  bool HasTableSelection() override { return rowList_.SelectedCount() > 0; }
  void WriteResult() override;

 private:
  EList rowList_;
};

class MatrixSelectScattered : public MatrixSpread, public ETableScatteredSelect {
 public:
  // pickStyle: matrixwindow::kOnePerRow, kOnePerColumn or kOneCell; the
  // initial picks preselect cells.
  MatrixSelectScattered(WindowHost& host, std::shared_ptr<MatrixWindowArrays> arrays, int pickStyle,
                        std::vector<std::int32_t> initialPicks);

  void SetTableSize(int rows, int columns) override;
  // Select All picks nothing here.
  void SelectAll() override {}
  void UpdateDocumentMenus() override;
  int PickStyle() const { return pickStyle_; }

 protected:
  void WriteResult() override;

 private:
  int pickStyle_;
  std::vector<std::int32_t> initialPicks_;
};
