#pragma once
// The panel data wizard (Statistics, "Panel Data Regressions"): PREG with
// its method, effects and variance components.
#include "wizards/regression/regression_form.h"

class WindowHost;

// The controls of "Panel Regression Wizard" by dialog number (OK and Cancel
// are platform::kOkId and kCancelId).
enum PRegControl : int {
  kPRegClear = 3,
  kPRegDependentLabel = 4,
  kPRegDependent = 5,
  kPRegMethodLabel = 6,
  kPRegMethod = 7,
  kPRegEffectsLabel = 8,
  kPRegEffects = 9,
  kPRegSampleLabel = 10,  // then its note, start, spin, end, spin
  kPRegSampleNote = 11,
  kPRegStart = 12,
  kPRegStartSpin = 13,
  kPRegEnd = 14,
  kPRegEndSpin = 15,
  kPRegRegressorsLabel = 16,
  kPRegRegressors = 17,
  kPRegEditRegressors = 18,
  kPRegSmplLabel = 19,
  kPRegSmpl = 20,
  kPRegResidualsLabel = 21,
  kPRegResiduals = 22,
  kPRegComponentsLabel = 23,
  kPRegComponents = 24,
  kPRegCorrectionsLabel = 25,
  kPRegCorrections = 26,
  kPRegRandomLabel = 27,
  kPRegRandom = 28,
  kPRegIndividualLabel = 29,
  kPRegIndividual = 30,
  kPRegTimeLabel = 31,
  kPRegTime = 32,
  kPRegShowOutput = 33,
  kPRegShowVcv = 34,
  kPRegControls = kPRegShowVcv,
};

platform::DialogTemplate PRegDialogTemplate();

class PRegDialogClass : public RegressionFormDialog {
 public:
  enum { kFixed, kRandomEffects, kFirstDifferences, kSur, kBetween, kPooled };
  enum { kIndividualEffects, kTimeEffects, kBothEffects };

  explicit PRegDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  void UpdateControls();
  void ClearSettings();

 private:
  void AddNeededConstant();
  int method_ = kFixed;  // the method the regressor list was last fitted to
};

void RunPRegWizard(WindowHost& host);
