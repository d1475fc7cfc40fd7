#pragma once
// The recursive least squares wizard (Statistics, "Recursive Least
// Squares"): RLS with its four target series.
#include "wizards/regression/regression_form.h"

class WindowHost;

platform::DialogTemplate RLSDialogTemplate();

class RLSDialogClass : public RegressionFormDialog {
 public:
  enum {
    kClear = 3, kDependent = 5, kStart = 8, kStartSpin = 9, kEnd = 10, kEndSpin = 11, kRegressors = 13,
    kEditRegressors = 14, kSmpl = 16, kResiduals = 18, kStdErrors = 20, kCusums = 22, kCusumSquares = 24,
    kShowOutput = 25, kShowVcv = 26,
    kControls = 26
  };

  explicit RLSDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  void ClearSettings();
};

void RunRLSWizard(WindowHost& host);
