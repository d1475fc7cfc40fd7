#pragma once
// The differencing (DIFF), equation (EQUATION, FRML with NONLIN),
// exponential smoothing (ESMOOTH) and filter (FILTER) wizards.
#include <string>
#include <vector>

#include "wizards/framework/regress_items.h"
#include "wizards/framework/wizard_dialog.h"

class WindowHost;

class DifferDialogClass : public WizardDialogClass {
 public:
  enum Type { kOneRegular, kTwoRegular, kOneSeasonal, kRegularAndSeasonal, kOther, kFractional };
  explicit DifferDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateTypeControls();
  // With read set, "Other" needs a span only for a seasonal count above 0.
  int NeedsSeasonalSpan(int read);
  int spanNeeded_ = 0;
};

class EquationDialogClass : public RegressionWizardDialogClass {
 public:
  enum Kind { kLinearEquation, kGeneralFormula, kLinearFormula };
  explicit EquationDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateKindControls();
  int CheckFreeParameters();
  RegressItemList regressors_;
};

class ESmoothDialogClass : public WizardDialogClass {
 public:
  // Forms of trend and seasonal: 0 None .. 3 Program Selected.
  static constexpr int kProgramSelected = 3;
  explicit ESmoothDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
  int spanNeeded_ = 0;
  int trend_ = 0;
  int seasonal_ = 0;
};

class FilterDialogClass : public WizardDialogClass {
 public:
  enum Type {
    kCenteredFlat, kCenteredNByM, kHodrickPrescott, kHenderson, kSpencer, kLaggingFlat, kLaggingWeights,
    kCenteredWeights, kTrendSeasonalRemoval,
  };
  explicit FilterDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateTypeControls();
  std::vector<double> weights_;
};

// 1 when the calendar tells no seasonal span (it is not periods per
// year), so that the differencing and smoothing wizards ask for one.
int SeasonalSpanNeeded();

// The weights as an in-line vector ||w1,w2,...||; empty when there are none.
std::string WeightsToVectorText(const std::vector<double>& weights);

// Menu commands 10407, 10510, 10607 and 10408.
void RunDifferWizard(WindowHost& host);
void RunEquationWizard(WindowHost& host);
void RunESmoothWizard(WindowHost& host);
void RunFilterWizard(WindowHost& host);
