#pragma once
// The Box-Jenkins wizard (Time Series, "Box-Jenkins (ARIMA) Models"): an
// ARIMA model of one series with either transfer-function inputs or a
// regression part, written as one BOXJENK instruction with its
// supplementary lines.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "wizards/box_jenkins/transfer_items.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"

// What the wizard remembers while the program runs.
struct BoxJenkSettings {
  int differencing = 0;  // None
  int constant = 1;      // Estimated Constant
  int estimation = 0;    // Conditional Least Squares
  std::array<int, 4> counts{};  // AR, MA, SAR, SMA
  int applyDifferences = 1;
};
inline constexpr auto& SavedBoxJenkSettings = SavedWizardSettings<BoxJenkSettings>;

class BoxJenkDialogClass : public RegressionWizardDialogClass {
 public:
  // The four ARMA parts are four controls apart.
  static constexpr int kPartStride = 4;

  explicit BoxJenkDialogClass(WindowHost& host);
  ~BoxJenkDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  void ClearSettings();

 private:
  // "Apply Differences to These" is on offer only with differencing and
  // other inputs.
  void UpdateApplyDifferences();
  void WriteTransferLines();

  std::array<std::vector<std::int32_t>, 4> specificLags_;
  std::vector<TransferItem> transferRecords_;
  std::unique_ptr<TransferItemList> transferItems_;
  std::unique_ptr<TransferItemSelectList> transferList_;
  RegressItemList regressors_;
  int differencing_ = 0;
  int estimation_ = 0;
  int constant_ = 0;
};

// The creator of menu item 10606.
void RunBoxJenkWizard(WindowHost& host);
