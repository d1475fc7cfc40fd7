#pragma once
// The multivariate GARCH wizard (Time Series, "ARCH/GARCH(Multivariate)"):
// a list of dependent series and a multivariate model, written as one
// GARCH instruction with its mean-model and variance-shift lines.
#include "wizards/framework/series_lists.h"
#include "wizards/garch/garch_dialog.h"

class GARCHMVDialogClass : public GARCHDialogClass {
 public:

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
