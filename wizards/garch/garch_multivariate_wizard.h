#pragma once
// The multivariate GARCH wizard (Time Series, "ARCH/GARCH(Multivariate)"):
// a list of dependent series and a multivariate model, written as one
// GARCH instruction with its mean-model and variance-shift lines.
#include "wizards/framework/series_lists.h"
#include "wizards/garch/garch_dialog.h"

class GARCHMVDialogClass : public GARCHDialogClass {
 public:
  enum {
    kDependents = 4, kDependentsButton = 5, kMeanModel = 7, kMeanButton = 8, kVarianceShift = 10,
    kVarianceButton = 11, kStartSpin = 15, kEndSpin = 17, kQ = 19, kQSpin = 20, kP = 22, kPSpin = 23,
    kIgarch = 25, kModelType = 27, kUnivariateLabel = 28, kUnivariateModels = 29, kAsymmetric = 30,
    kDistribution = 32, kShapeLabel = 33, kShape = 34, kMethod = 36, kIterations = 38, kPreliminaryMethod = 40,
    kPreliminaryLabel = 41, kPreliminaryIterations = 42, kResiduals = 44, kVariances = 46, kStdResiduals = 48,
    kStandardization = 50, kRobust = 51, kLags = 53, kLagWindow = 55, kShowOutput = 56, kShowVcv = 57,
  };
  static constexpr int kControls = 57;

  explicit GARCHMVDialogClass(WindowHost& host);
  ~GARCHMVDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
  DepvarList dependents_;
};

// 1 for the multivariate models whose variances follow univariate models
// (CC, DCC, asymmetric DCC, Choleski and diagonal).
int GarchModelHasUnivariateModels(int model);

// The creator of menu item 10605.
void RunGarchMultivariateWizard(WindowHost& host);
