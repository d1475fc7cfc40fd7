#pragma once
// The linear regression wizard (Statistics, "Linear Regressions"): one
// LINREG, AR1, RREG or STWISE with its regressor line, after an
// INSTRUMENTS line when the method uses instruments.
#include "wizards/regression/regression_form.h"
#include "wizards/regression/robust_block.h"

class WindowHost;

platform::DialogTemplate RegressionDialogTemplate();

class RegressionDialogClass : public RegressionFormDialog {
 public:
  // Control numbers.
  enum {
    kClear = 3, kDependent = 5, kMethod = 7, kStart = 10, kStartSpin = 11, kEnd = 12, kEndSpin = 13,
    kSmpl = 15, kSpreadLabel = 16, kSpread = 17, kRegressors = 19, kEditRegressors = 20,
    kInstrumentsLabel = 21, kInstruments = 22, kEditInstruments = 23,
    kRobust = 24, kLagsLabel = 25, kLags = 26, kWindowLabel = 27, kWindow = 28,
    kAr1Label = 29, kAr1Method = 30, kRhoLabel = 31, kRho = 32,
    kEstimatorLabel = 33, kEstimator = 34, kQuantileLabel = 35, kQuantile = 36,
    kSelectionLabel = 37, kSelection = 38, kEnterLabel = 39, kEnter = 40, kStayLabel = 41, kStay = 42,
    kResiduals = 44, kShowOutput = 45, kShowVcv = 46, kDefine = 48,
    kControls = 48
  };
  // Methods, by their place in the list.
  enum { kLeastSquares, kTwoStage, kGmm, kAr1, kAr1Iv, kRobustRegression, kStepwise };

  explicit RegressionDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  // Shows the block of the method, enables what its choices use.
  void UpdateControls();
  // "Clear Settings".
  void ClearSettings();

 private:
  int Method();
  RegressItemList instruments_;
  RobustBlock robust_;
};

void RunLinearRegressionWizard(WindowHost& host);
