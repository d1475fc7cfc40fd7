#pragma once
// The linear regression wizard (Statistics, "Linear Regressions"): one
// LINREG, AR1, RREG or STWISE with its regressor line, after an
// INSTRUMENTS line when the method uses instruments.
#include "wizards/regression/regression_form.h"
#include "wizards/regression/robust_block.h"

class WindowHost;

// The controls of "Univariate Linear Regressions" by dialog number (OK and
// Cancel are platform::kOkId and kCancelId).
enum RegressionControl : int {
  kRegressionClear = 3,
  kRegressionDependentLabel = 4,
  kRegressionDependent = 5,
  kRegressionMethodLabel = 6,
  kRegressionMethod = 7,
  kRegressionSampleLabel = 8,  // then its note, start, spin, end, spin
  kRegressionSampleNote = 9,
  kRegressionStart = 10,
  kRegressionStartSpin = 11,
  kRegressionEnd = 12,
  kRegressionEndSpin = 13,
  kRegressionSmplLabel = 14,
  kRegressionSmpl = 15,
  kRegressionSpreadLabel = 16,
  kRegressionSpread = 17,
  kRegressionRegressorsLabel = 18,
  kRegressionRegressors = 19,
  kRegressionEditRegressors = 20,
  kRegressionInstrumentsLabel = 21,
  kRegressionInstruments = 22,
  kRegressionEditInstruments = 23,
  kRegressionRobust = 24,
  kRegressionLagsLabel = 25,
  kRegressionLags = 26,
  kRegressionWindowLabel = 27,
  kRegressionWindow = 28,
  kRegressionAr1Label = 29,
  kRegressionAr1Method = 30,
  kRegressionRhoLabel = 31,
  kRegressionRho = 32,
  kRegressionEstimatorLabel = 33,
  kRegressionEstimator = 34,
  kRegressionQuantileLabel = 35,
  kRegressionQuantile = 36,
  kRegressionSelectionLabel = 37,
  kRegressionSelection = 38,
  kRegressionEnterLabel = 39,
  kRegressionEnter = 40,
  kRegressionStayLabel = 41,
  kRegressionStay = 42,
  kRegressionResidualsLabel = 43,
  kRegressionResiduals = 44,
  kRegressionShowOutput = 45,
  kRegressionShowVcv = 46,
  kRegressionDefineLabel = 47,
  kRegressionDefine = 48,
  kRegressionControls = kRegressionDefine,
};

platform::DialogTemplate RegressionDialogTemplate();

class RegressionDialogClass : public RegressionFormDialog {
 public:
  // Control numbers.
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
