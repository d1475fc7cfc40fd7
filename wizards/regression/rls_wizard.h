#pragma once
// The recursive least squares wizard (Statistics, "Recursive Least
// Squares"): RLS with its four target series.
#include "wizards/regression/regression_form.h"

class WindowHost;

// The controls of "Recursive Least Squares Wizard" by dialog number (OK and
// Cancel are platform::kOkId and kCancelId).
enum RLSControl : int {
  kRLSClear = 3,
  kRLSDependentLabel = 4,
  kRLSDependent = 5,
  kRLSSampleLabel = 6,  // then its note, start, spin, end, spin
  kRLSSampleNote = 7,
  kRLSStart = 8,
  kRLSStartSpin = 9,
  kRLSEnd = 10,
  kRLSEndSpin = 11,
  kRLSRegressorsLabel = 12,
  kRLSRegressors = 13,
  kRLSEditRegressors = 14,
  kRLSSmplLabel = 15,
  kRLSSmpl = 16,
  kRLSResidualsLabel = 17,
  kRLSResiduals = 18,
  kRLSStdErrorsLabel = 19,
  kRLSStdErrors = 20,
  kRLSCusumsLabel = 21,
  kRLSCusums = 22,
  kRLSCusumSquaresLabel = 23,
  kRLSCusumSquares = 24,
  kRLSShowOutput = 25,
  kRLSShowVcv = 26,
  kRLSControls = kRLSShowVcv,
};

platform::DialogTemplate RLSDialogTemplate();

class RLSDialogClass : public RegressionFormDialog {
 public:
  explicit RLSDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  void ClearSettings();
};

void RunRLSWizard(WindowHost& host);
