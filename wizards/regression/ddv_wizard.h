#pragma once
// The limited/discrete dependent variable wizard (Statistics,
// "Limited/Discrete Dependent Variables"): DDV for probit, logit,
// ordered, multinomial, conditional and count models, LDV for censored
// and truncated regressions.
#include "wizards/regression/regression_form.h"
#include "wizards/regression/robust_block.h"

class WindowHost;

platform::DialogTemplate DDVDialogTemplate();

class DDVDialogClass : public RegressionFormDialog {
 public:
  enum {
    kClear = 3, kDependent = 5, kMethod = 7, kDistributionLabel = 8, kDistribution = 9,
    kLowerLabel = 10, kLower = 11, kUpperLabel = 12, kUpper = 13,
    kStart = 16, kStartSpin = 17, kEnd = 18, kEndSpin = 19, kSmpl = 21, kResiduals = 23,
    kRegressors = 25, kEditRegressors = 26, kRobust = 27, kLagsLabel = 28, kLags = 29, kWindowLabel = 30,
    kWindow = 31, kShowOutput = 32, kShowVcv = 33,
    kControls = 33
  };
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
