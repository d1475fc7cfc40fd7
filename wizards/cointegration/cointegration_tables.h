#pragma once
// The tables behind the cointegration test and estimation wizards: the
// deterministic terms the procedures take, and the procedures themselves
// with what each of them asks for.
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"

class EDialog;

// One deterministic choice: its code, combo text and option (null for the
// procedures' default, a constant).
struct DeterministicTerm {
  int code;
  const char* text;
  const char* option;
};
inline constexpr DeterministicTerm DeterministicTermTable[] = {
    {0, "None", "DET=NONE"},
    {1, "Constant", nullptr},
    {2, "Trend (Linear)", "DET=TREND"},
    {3, "Restricted Constant", "DET=RC"},
    {4, "Restricted Trend", "DET=RTREND"},
};
inline constexpr int kDeterministicConstant = 1;

// A procedure's allowed codes end with -1, in ascending order.
struct CointTestProcedure {
  const char* text;
  const char* procedure;
  int lagMethod;  // the lag-selection method applies
  int allowed[6];
};
inline constexpr CointTestProcedure CointTestProcedureTable[] = {
    {"Engle-Granger", "@EGTEST", 1, {1, 2, -1}},
    {"Phillips-Ouliaris", "@POTEST", 0, {1, 2, -1}},
    {"Johansen Likelihood", "@JOHMLE", 0, {0, 1, 2, 3, 4, -1}},
    {"Gregory-Hansen", "@GREGORYHANSEN", 1, {1, 2, -1}},
};
inline constexpr int kPhillipsOuliarisRow = 1;
inline constexpr int kGregoryHansenRow = 3;

struct CointEstimateProcedure {
  const char* text;
  const char* procedure;
  const char* lagLabel;
  int rank;  // the rank applies
  int allowed[6];
};
inline constexpr CointEstimateProcedure CointEstimateProcedureTable[] = {
    {"Johansen Likelihood", "@JOHMLE", "Lags on dY", 1, {0, 1, 2, 3, 4, -1}},
    {"Fully-Modified LS", "@FM", "Window Lags", 0, {0, 1, 2, -1}},
    {"Dynamic OLS", "@SWDOLS", "Leads/Lags on dY", 1, {1, 2, -1}},
};

// Refills combo n with the texts of the allowed codes and selects the first
// code not below code, else the last one.
void FillDeterministicCombo(EDialog& dialog, int n, const int* allowed, int code);
// The code of the combo's selection (the constant when none is selected).
int SelectedDeterministicCode(EDialog& dialog, int n, const int* allowed);

// The test and estimation wizards' list of their procedure table: one
// column, single selection, row values 0..k-1.
class CointSelectList : public DialogSelectList {
 public:
  explicit CointSelectList(std::vector<const char*> texts);
  int FormatItem(EList::Value value, std::string& text) override;
  // The selected row, or -1.
  int SelectedRow() const;
  void SelectRow(int row);

 private:
  EList rows_;
  std::vector<const char*> texts_;
};
