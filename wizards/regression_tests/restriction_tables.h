#pragma once
// The coefficients of the last regression as the restriction dialogs show
// them: a list of their labels to tick, and a table of values to type
// (one row of test values, or one row of weights and the value they must
// equal per restriction).
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/table/dialog_table.h"
#include "gui/framework/elist.h"
#include "gui/table/cell_edit_box.h"

// The coefficient count and labels of the last regression.
int LastRegressionCoefficientCount();
std::string LastRegressionLabel(int j);

// One item per coefficient; the value is the coefficient's index.
class LastRegressList : public EList {
 public:
  LastRegressList();
};

// Several items may be selected; each shows its label.
class LastRegressSelectList : public DialogSelectList {
 public:
  explicit LastRegressSelectList(LastRegressList* list);
  int FormatItem(EList::Value value, std::string& text) override;
};

class LastRegressRestrict : public DialogTable {
 public:
  // general 0: one row of test values, all missing at first; 1: one row
  // per coefficient, the weights and the value, all 0 at first.
  explicit LastRegressRestrict(int general);
  ~LastRegressRestrict() override;

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  double Value(int row, int column) const { return values_[static_cast<std::size_t>(row * columns_ + column)]; }
  CellEditBox* CellEditor() const { return editor_.get(); }

  // A missing-value form (no digit, but a point or an N) is missing; a
  // blank is missing in the test-value row and 0 in the general table;
  // any other text must be a number, else "Bad number".
  int AcceptEditText(const std::string& text) override;
  void StoreEditText(const std::string& text) override;
  void OnUserMessage() override;
  // Cells are edited in place: no edit line above them.
  int GetReservedHeight() override { return 0; }

  int GetTableSize(int* rows, int* columns) override;
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  int GetColumnWidth(int column) override;
  int GetRowTitle(int row, std::string& text, int* alignment) override;
  int GetRowTitleWidth(int row) override;

 private:
  // The value a text stands for; false when it stands for none.
  bool CellValue(const std::string& text, double* value) const;

  int general_;
  int rows_;
  int columns_;
  int coefficients_;
  std::vector<double> values_;
  std::unique_ptr<CellEditBox> editor_;
};
