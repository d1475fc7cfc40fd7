#pragma once
// The unit-root test wizard (Time Series, "Unit Root Tests"): one of eight
// unit-root and stationarity tests of the procedure library, narrowed by
// three characteristics, written as one procedure call.
#include <memory>

#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/unit_root/unit_root_procedures.h"

// What the wizard remembers while the program runs.
struct UnitRootSettings {
  int row = 0;
  int code = 2;  // Trend (Linear)
  int nullFilter = 0;
  int typeFilter = 0;
  int breaksFilter = 0;
  int lags = 0;
  int lagMethod = 0;
  int breakType = 0;
  int breaks = 0;
  double significance = 0.1;
};
inline constexpr auto& SavedUnitRootSettings = SavedWizardSettings<UnitRootSettings>;

class UnitRootDialogClass : public WizardDialogClass {
 public:

  explicit UnitRootDialogClass(WindowHost& host);
  ~UnitRootDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  // Enabling and labels after the procedure or the lag method changed.
  void UpdateControls();
  // Control 21 with the row's codes, the first not below code selected
  // (the last when all are below).
  void FillDeterministicList(int row, int code);

 private:
  // The code of control 21's selection, or -1.
  int SelectedCode();

  std::unique_ptr<ProcedureSelectList> procedures_;
  const std::vector<int>* codes_ = nullptr;
  // The procedure whose break types control 30 holds; -1 none.
  int breakTypesRow_ = -1;
};

// The creator of menu item 10603.
void RunUnitRootWizard(WindowHost& host);
