#pragma once
// The limited/discrete dependent variable wizard (Statistics,
// "Limited/Discrete Dependent Variables"): DDV for probit, logit,
// ordered, multinomial, conditional and count models, LDV for censored
// and truncated regressions.
#include "wizards/regression/regression_form.h"
#include "wizards/regression/robust_block.h"

class WindowHost;

// The controls of "Limited/Discrete Dependent Variables" by dialog number
// (OK and Cancel are platform::kOkId and kCancelId).
enum DDVControl : int {
  kDDVClear = 3,
  kDDVDependentLabel = 4,
  kDDVDependent = 5,
  kDDVMethodLabel = 6,
  kDDVMethod = 7,
  kDDVDistributionLabel = 8,
  kDDVDistribution = 9,
  kDDVLowerLabel = 10,
  kDDVLower = 11,
  kDDVUpperLabel = 12,
  kDDVUpper = 13,
  kDDVSampleLabel = 14,  // then its note, start, spin, end, spin
  kDDVSampleNote = 15,
  kDDVStart = 16,
  kDDVStartSpin = 17,
  kDDVEnd = 18,
  kDDVEndSpin = 19,
  kDDVSmplLabel = 20,
  kDDVSmpl = 21,
  kDDVResidualsLabel = 22,
  kDDVResiduals = 23,
  kDDVRegressorsLabel = 24,
  kDDVRegressors = 25,
  kDDVEditRegressors = 26,
  kDDVRobust = 27,
  kDDVLagsLabel = 28,
  kDDVLags = 29,
  kDDVWindowLabel = 30,
  kDDVWindow = 31,
  kDDVShowOutput = 32,
  kDDVShowVcv = 33,
  kDDVControls = kDDVShowVcv,
};

platform::DialogTemplate DDVDialogTemplate();

class DDVDialogClass : public RegressionFormDialog {
 public:
  enum { kProbit, kLogit, kBinary, kOrdered, kMultinomial, kConditional, kCount, kCensored, kTruncated };

  explicit DDVDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  void UpdateControls();
  void ClearSettings();

 private:
  // LOWER=, UPPER= and the limit word after key (CENSOR or TRUNCATE).
  void AddLimitOptions(const char* key);
  RobustBlock robust_;
};

void RunDDVWizard(WindowHost& host);
