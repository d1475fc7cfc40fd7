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
  enum {
    kSeries = 4, kOutput = 6, kStartSpin = 10, kEndSpin = 12, kType = 14, kRegular = 16, kSeasonal = 18,
    kFraction = 20, kPadding = 22, kSpanLabel = 23, kSpan = 24,
  };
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
  enum {
    kKind = 4, kName = 6, kDependent = 8, kIdentity = 9, kVarianceLabel = 10, kVariance = 11, kListLabel = 12,
    kList = 13, kPick = 14, kParametersLabel = 15, kParameters = 16,
  };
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
  enum {
    kSeries = 4, kStartSpin = 8, kEndSpin = 10, kTrendNone = 12, kSeasonalNone = 17, kSpanLabel = 21, kSpan = 22,
    kEstimate = 24, kConstrain = 25, kLevel = 27, kTrend = 29, kSeasonal = 31, kStartOnly = 32, kSmoothed = 35,
    kFitted = 37, kResiduals = 39, kFactors = 41, kForecasts = 44, kSteps = 46,
  };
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
  enum {
    kSeries = 4, kOutput = 6, kStartSpin = 10, kEndSpin = 12, kType = 14, kWidth = 16, kBy = 18, kTuning = 20,
    kEndPoints = 22, kRemoveTrend = 23, kRemoveSeasonal = 24, kWeights = 26, kUnitSum = 27,
  };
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
