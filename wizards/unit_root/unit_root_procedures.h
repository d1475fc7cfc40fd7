#pragma once
// The unit-root and stationarity tests the unit-root wizard offers, each
// a procedure of the procedure library, with the characteristics the
// wizard filters them by and the deterministic components each takes; and
// the list control that shows the rows a filter keeps.
#include <array>
#include <string>
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"

struct UnitRootProcedure {
  const char* caption;
  const char* procedure;  // as written, with its at sign
  int nullKey;            // 1 unit root, 2 stationarity
  int typeKey;            // 1 Wald, 2 LM, 3 fluctuation
  int breaksKey;          // 1 no breaks, 2 one or more
  bool lagSelection;
  std::vector<int> codes;  // deterministic components offered
};

inline constexpr int kUnitRootProcedureCount = 8;
const std::array<UnitRootProcedure, kUnitRootProcedureCount>& UnitRootProcedures();

// The texts of the deterministic-component codes 0 to 5.
const char* DeterministicComponentText(int code);

// The rows of the procedure table that pass the filters, valued by row
// number; a click tells the dialog, so that it follows the choice.
class ProcedureSelectList : public DialogSelectList {
 public:
  ProcedureSelectList();
  int FormatItem(EList::Value value, std::string& text) override;
  int OnMouse(int action, int keys, int x, int y) override;

  // Keeps the rows whose keys equal every non-zero key; a selected row that
  // is kept stays selected. The number of rows kept.
  int Filter(int nullKey, int typeKey, int breaksKey);
  // The row of the first selected item, or -1.
  int SelectedRow() const;
  void SelectRow(int row);

 private:
  EList rows_;
};
