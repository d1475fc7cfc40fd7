/*
 * Turns the table of deterministic terms into combo rows and back, and shows procedure names as a
 * list addressed by row. A combo row carries no code, so filling and reading must use the same
 * allowed array.
 */
#include "wizards/cointegration/cointegration_tables.h"

#include "gui/framework/dialog.h"

namespace {

const char* DeterministicText(int code) {
  for (const DeterministicTerm& term : DeterministicTermTable)
    if (term.code == code) return term.text;
  return "";
}

// Single selection; a double click or Enter acts; Escape is the dialog's.
constexpr int kProcedureListStyle = 34;

}  // namespace

void FillDeterministicCombo(EDialog& dialog, int n, const int* allowed, int code) {
  dialog.ResetCombo(n);
  int chosen = -1, count = 0;
  for (; allowed[count] >= 0; ++count) {
    dialog.AddComboItems(n, DeterministicText(allowed[count]));
    // For {1, 2, -1}, code 0 selects row 0, while code 4 finds no match and falls back to the last
    // row, 1.
    if (chosen < 0 && allowed[count] >= code) chosen = count;
  }
  if (count > 0) dialog.SetComboSelection(n, chosen >= 0 ? chosen : count - 1);
}

int SelectedDeterministicCode(EDialog& dialog, int n, const int* allowed) {
  const int selection = dialog.GetComboSelection(n);
  // A selection of -1 equals no index, so it ends in the constant.
  for (int i = 0; allowed[i] >= 0; ++i)
    if (i == selection) return allowed[i];
  return kDeterministicConstant;
}

// rows_ is declared before texts_, so it takes the count before the move empties the parameter.
CointSelectList::CointSelectList(std::vector<const char*> texts)
    : DialogSelectList(kProcedureListStyle, &rows_), rows_(static_cast<int>(texts.size())), texts_(std::move(texts)) {}

int CointSelectList::FormatItem(EList::Value value, std::string& text) {
  text = value >= 0 && value < static_cast<EList::Value>(texts_.size()) ? texts_[static_cast<std::size_t>(value)] : "";
  return 1;
}

int CointSelectList::SelectedRow() const {
  for (int i = 0; i < rows_.Count(); ++i)
    if (rows_.IsSelected(i)) return i;
  return -1;
}

void CointSelectList::SelectRow(int row) {
  rows_.SelectAll(0);
  if (row >= 0 && row < rows_.Count()) rows_.SelectRange(row, row, 1);
}
