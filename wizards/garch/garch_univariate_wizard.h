#pragma once
// The univariate GARCH wizard (Time Series, "ARCH/GARCH(Univariate)"): one
// dependent series, written as one GARCH instruction with its mean-model
// and variance-shift lines.
#include "wizards/garch/garch_dialog.h"

class GARCHUVDialogClass : public GARCHDialogClass {
 public:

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
