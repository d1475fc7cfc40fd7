#pragma once
// The univariate GARCH wizard (Time Series, "ARCH/GARCH(Univariate)"): one
// dependent series, written as one GARCH instruction with its mean-model
// and variance-shift lines.
#include "wizards/garch/garch_dialog.h"

class GARCHUVDialogClass : public GARCHDialogClass {
 public:
  enum {
    kDependent = 4, kMeanModel = 6, kMeanButton = 7, kVarianceShift = 9, kVarianceButton = 10, kStart = 13,
    kStartSpin = 14, kEndSpin = 16, kQ = 18, kQSpin = 19, kP = 21, kPSpin = 22, kIgarch = 24, kModelType = 26, kAsymmetric = 27,
    kDistribution = 29, kShapeLabel = 30, kShape = 31, kMethod = 33, kIterations = 35, kPreliminaryMethod = 37,
    kPreliminaryLabel = 38, kPreliminaryIterations = 39, kResiduals = 41, kVariances = 43, kRobust = 44, kLags = 46,
    kLagWindow = 48, kShowOutput = 49, kShowVcv = 50,
  };
  static constexpr int kControls = 50;

  explicit GARCHUVDialogClass(WindowHost& host);
  ~GARCHUVDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
};

// The creator of menu item 10604.
void RunGarchUnivariateWizard(WindowHost& host);
