#pragma once
// The panel data wizard (Statistics, "Panel Data Regressions"): PREG with
// its method, effects and variance components.
#include "wizards/regression/regression_form.h"

class WindowHost;

platform::DialogTemplate PRegDialogTemplate();

class PRegDialogClass : public RegressionFormDialog {
 public:
  enum {
    kClear = 3, kDependent = 5, kMethod = 7, kEffectsLabel = 8, kEffects = 9,
    kStart = 12, kStartSpin = 13, kEnd = 14, kEndSpin = 15, kRegressors = 17, kEditRegressors = 18,
    kSmpl = 20, kResiduals = 22, kComponentsLabel = 23, kComponents = 24, kCorrectionsLabel = 25,
    kCorrections = 26, kRandomLabel = 27, kRandom = 28, kIndividualLabel = 29, kIndividual = 30,
    kTimeLabel = 31, kTime = 32, kShowOutput = 33, kShowVcv = 34,
    kControls = 34
  };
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
};

void RunPRegWizard(WindowHost& host);
