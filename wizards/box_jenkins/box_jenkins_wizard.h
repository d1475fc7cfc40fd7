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

// What the wizard remembers while the program runs.
struct BoxJenkSettings {
  int differencing = 0;  // None
  int constant = 1;      // Estimated Constant
  int estimation = 0;    // Conditional Least Squares
  std::array<int, 4> counts{};  // AR, MA, SAR, SMA
  int applyDifferences = 1;
};
BoxJenkSettings& SavedBoxJenkSettings();

class BoxJenkDialogClass : public RegressionWizardDialogClass {
 public:
  enum {
    kSeries = 4, kStart = 7, kStartSpin = 8, kEnd = 9, kEndSpin = 10,
    kDifferencingGroup = 11, kNoDifferencing = 12,  // 12-16
    kNoConstant = 17,                               // 17-19
    kEstimationGroup = 20, kLeastSquares = 21, kMaximumLikelihood = 22,
    kArmaGroup = 23, kArCount = 24,  // counts 24, 28, 32, 36; their spins one after
    kArLags = 27,                    // specific lags 27, 31, 35, 39
    kClearSettings = 42, kResiduals = 44, kDefineEquation = 46, kOtherInputs = 47, kTransferList = 49,
    kAddTransfer = 50, kRemoveTransfer = 51, kRegressors = 53, kEditRegressors = 54, kGlsOptions = 55,
    kApplyDifferences = 56,
  };
  static constexpr int kControls = 56;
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
  // Check box 56 is on offer only with differencing and other inputs.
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
