#pragma once
// The matrix tables of user dialogs: a grid over the table's own copy of a
// REAL array that edits its values (UserTableEditMatrix), or picks whole
// rows (UserTableSelect) or single cells (UserTableSelectScattered) whose
// numbers go back into a VECTOR[INTEGER]. The array itself changes only
// when the dialog writes the table back. A picking table selects as the
// table selection it derives from, whose overrides hold as they stand
// (the table is a virtual base of both sides).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/matrix_window.h"
#include "gui/table/dialog_table.h"
#include "gui/framework/elist.h"
#include "gui/table/cell_edit_box.h"
#include "gui/table/table_linear_select.h"
#include "gui/table/table_scattered_select.h"

class UserTableEditMatrix : public DialogTable {
 public:
  // The request's shape, values (in the array's storage order), labels
  // and cell format.
  explicit UserTableEditMatrix(const MatrixWindowRequest& request);
  ~UserTableEditMatrix() override;

  int GetTableSize(int* rows, int* columns) override;
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  int GetColumnWidth(int column) override;
  int GetRowTitle(int row, std::string& text, int* alignment) override;
  int GetRowTitleWidth(int row) override;
  // A number or the missing-value form; otherwise "Bad number".
  int AcceptEditText(const std::string& text) override;
  void StoreEditText(const std::string& text) override;
  // The initial picks (entries of the SEL vector) select cells; nothing here.
  virtual void InitSelection(const std::vector<std::int32_t>& picks) {}
  // The SEL vector's entries for what is selected; none here.
  virtual std::vector<std::int32_t> Picks() { return {}; }
  // Whether the cell is selected now, as it is drawn and stored (not
  // whether the change being made touched it); nothing here.
  virtual bool IsPicked(int /*row*/, int /*column*/) { return false; }

  // The cell format and the widths, in characters, of the columns (at
  // least minWidth, or the format's field width) and the row titles.
  void SetNumberFormat(const std::string& format, int minWidth, int titleWidth);
  // Every value the missing value.
  void FillMissing();
  // The values in the array's storage order, as the array takes them back.
  const std::vector<double>& Values() const { return values_; }
  int MatrixRows() const { return rows_; }
  int MatrixColumns() const { return columns_; }
  double Value(int row, int column) const;
  // Cells are edited in place: no edit line above them.
  int GetReservedHeight() override { return 0; }

 protected:
  // Where cell (row, column) lies in the values; -1 outside them.
  std::int64_t ValueIndex(int row, int column) const;

 private:
  int kind_;
  int rows_;
  int columns_;
  std::vector<double> values_;
  std::vector<std::string> columnTitles_;
  std::vector<std::string> rowTitles_;
  std::string format_;
  int columnCharacters_ = 0;
  int rowTitleCharacters_ = 0;
  std::unique_ptr<CellEditBox> editor_;
};

class UserTableSelect : public UserTableEditMatrix, public ETableLinearSelect {
 public:
  explicit UserTableSelect(const MatrixWindowRequest& request);

  // One unselected item per row.
  void InitSelection(const std::vector<std::int32_t>& picks) override;
  // The selected rows' numbers from 1, ascending.
  std::vector<std::int32_t> Picks() override;
  bool IsPicked(int row, int column) override;
  int IsReadOnly() override { return 1; }

 private:
  EList rowList_;
};

class UserTableSelectScattered : public UserTableEditMatrix, public ETableScatteredSelect {
 public:
  // pickStyle: matrixwindow::kOneCell, kOnePerRow or kOnePerColumn.
  UserTableSelectScattered(const MatrixWindowRequest& request, int pickStyle);

  // rows x columns unselected cells, then those the picks name.
  void InitSelection(const std::vector<std::int32_t>& picks) override;
  // By row (BYR), by column (BYC) or the first cell's row and column (ONE).
  std::vector<std::int32_t> Picks() override;
  bool IsPicked(int row, int column) override;
  int IsReadOnly() override { return 1; }

 private:
  int pickStyle_;
};

// The table a dialog's MAT item shows: by the item's mode, with its
// selection initialised from the request's initial picks.
std::unique_ptr<UserTableEditMatrix> MakeUserDialogTable(const MatrixWindowRequest& request);
