/*
 * Holds the fixed table of tests and the list control that shows them. A list item's value is its
 * row number in the table, not its position in the list, so captions and the selection still point
 * to the right test after Filter has dropped rows. The wizard works with the same row numbers.
 */
#include "wizards/unit_root/unit_root_procedures.h"

#include "platform/key_codes.h"

namespace {

// One row selected, following the focus; Escape left to the dialog.
constexpr int kUnitRootListFlags = 2 | 32;

constexpr const char* kDeterministicTexts[] = {"None",          "Constant",        "Trend (Linear)",
                                               "Quadratic Trend", "3rd Degree Poly", "4th Degree Poly"};

}  // namespace

const std::array<UnitRootProcedure, kUnitRootProcedureCount>& UnitRootProcedures() {
  // The order of rows is fixed by the wizard's row constants and its saved row. Each code list
  // ascends, because the wizard takes the first code not below the wanted one.
  static const std::array<UnitRootProcedure, kUnitRootProcedureCount> rows = {{
      {"Dickey-Fuller (augmented)", "@DFUNIT", 1, 1, 1, true, {0, 1, 2}},
      {"Phillips-Perron", "@PPUNIT", 1, 1, 1, false, {1, 2}},
      {"ERS (Elliot-Rothenberg-Stock)", "@ERSTEST", 1, 1, 1, false, {0, 1, 2}},
      {"KPSS (Kwiatkowski, etc.)", "@KPSS", 2, 3, 1, false, {1, 2}},
      {"Schmidt-Phillips", "@SPUNIT", 1, 2, 1, false, {1, 2, 3, 4, 5}},
      {"Zivot-Andrews", "@ZIVOT", 1, 1, 2, true, {2}},
      {"Lee-Strazicich", "@LSUNIT", 1, 2, 2, true, {2}},
      {"Lumsdaine-Papell", "@LPUNIT", 1, 1, 2, true, {2}},
  }};
  return rows;
}

const char* DeterministicComponentText(int code) {
  return code >= 0 && code < static_cast<int>(std::size(kDeterministicTexts)) ? kDeterministicTexts[code] : "";
}

ProcedureSelectList::ProcedureSelectList() : DialogSelectList(kUnitRootListFlags, &rows_) {
  rows_.Resize(kUnitRootProcedureCount, 0);
  for (int row = 0; row < kUnitRootProcedureCount; ++row) rows_.SetItem(row, row);
}

int ProcedureSelectList::FormatItem(EList::Value value, std::string& text) {
  text = value >= 0 && value < kUnitRootProcedureCount ? UnitRootProcedures()[static_cast<std::size_t>(value)].caption
                                                        : "";
  return 1;
}

// The base class handles every action, but its result is passed on only for a button release or a
// double click.
int ProcedureSelectList::OnMouse(int action, int keys, int x, int y) {
  const int handled = ESelectList::OnMouse(action, keys, x, y);
  return action == platform::kMouseUp || action == platform::kMouseDoubleClick ? handled : 0;
}

int ProcedureSelectList::SelectedRow() const {
  for (int i = 0; i < rows_.Count(); ++i)
    if (rows_.IsSelected(i)) return static_cast<int>(rows_.GetValue(i));
  return -1;
}

void ProcedureSelectList::SelectRow(int row) {
  // Cleared first, so a row that the filter dropped leaves nothing selected.
  rows_.SelectAll(0);
  const int i = rows_.Find(row);
  if (i >= 0) rows_.SelectRange(i, i, 1);
}

int ProcedureSelectList::Filter(int nullKey, int typeKey, int breaksKey) {
  // Noted before the list is emptied, since positions change. With typeKey 2 and the other keys 0,
  // rows 4 and 6 are kept at positions 0 and 1, and a selected row 6 is found again at 1.
  const int noted = SelectedRow();
  rows_.Resize(0, 0);
  int kept = 0;
  for (int row = 0; row < kUnitRootProcedureCount; ++row) {
    const UnitRootProcedure& p = UnitRootProcedures()[static_cast<std::size_t>(row)];
    if ((nullKey && nullKey != p.nullKey) || (typeKey && typeKey != p.typeKey) ||
        (breaksKey && breaksKey != p.breaksKey))
      continue;
    rows_.Resize(kept + 1, 1);
    rows_.SetItem(kept++, row);
  }
  rows_.SelectAll(0);
  if (noted >= 0) SelectRow(noted);
  return kept;
}
