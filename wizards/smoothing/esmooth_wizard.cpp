#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

constexpr int kESmoothControls = 46;

struct ESmoothSettings {
  int trend = 0;
  int seasonal = 0;
  double level = 0.9;
  double trendParameter = 0.1;
  double seasonalParameter = 0.1;
  int span = 12;
  int steps = 0;  // field blank while 0
  int estimate = 0;
  int constrain = 0;
  int startOnly = 0;
};
ESmoothSettings& SavedESmooth() {
  static ESmoothSettings settings;
  return settings;
}

constexpr const char* kTrendOptions[] = {nullptr, "TREND=LINEAR", "TREND=EXPONENTIAL", "TREND=SELECT"};
constexpr const char* kSeasonalOptions[] = {nullptr, "SEASONAL=ADDITIVE", "SEASONAL=MULTIPLICATIVE",
                                            "SEASONAL=SELECT"};

}  // namespace

ESmoothDialogClass::ESmoothDialogClass(WindowHost& host)
    : WizardDialogClass(host, ESmoothDialogTemplate(), kESmoothControls) {}

void ESmoothDialogClass::InitDialog() {
  const ESmoothSettings& s = SavedESmooth();
  for (const int group : {11, 16, 23, 33, 42}) SubclassFramedGroup(group);
  FillSeriesCombo(kSeries);
  for (const int target : {kSmoothed, kFitted, kResiduals, kFactors, kForecasts})
    FillComboFromEnumerator(target, SeriesNameEnumerator, nullptr);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  trend_ = s.trend;
  seasonal_ = s.seasonal;
  SetRadioGroup(kTrendNone, 4, trend_);
  SetRadioGroup(kSeasonalNone, 4, seasonal_);
  SetFieldTextF(kLevel, "%lg", s.level);
  SetFieldTextF(kTrend, "%lg", s.trendParameter);
  SetFieldTextF(kSeasonal, "%lg", s.seasonalParameter);
  if (s.steps > 0) SetFieldTextF(kSteps, "%ld", s.steps);
  SetFieldTextF(kSpan, "%ld", s.span);
  SetCheck(kEstimate, s.estimate);
  SetCheck(kConstrain, s.constrain);
  SetCheck(kStartOnly, s.startOnly);
  spanNeeded_ = SeasonalSpanNeeded();
  UpdateControls();
}

void ESmoothDialogClass::UpdateControls() {
  if (trend_ == kProgramSelected || seasonal_ == kProgramSelected) SetCheck(kEstimate, 1);
  const bool estimate = IsChecked(kEstimate) != 0;
  EnableControl(kLevel, !estimate);
  EnableControl(kTrend, !estimate && trend_ != 0);
  EnableControl(kSeasonal, !estimate && seasonal_ != 0);
  EnableControl(kFactors, seasonal_ != 0);
  EnableControl(kConstrain, estimate);
  EnableControl(kStartOnly, trend_ != 0 || seasonal_ != 0);
  const bool span = spanNeeded_ && seasonal_ != 0;
  SetControlShown(kSpanLabel, span);
  SetControlShown(kSpan, span);
}

int ESmoothDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin)) {
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  } else if (control >= kTrendNone && control < kTrendNone + 4) {
    trend_ = control - kTrendNone;
    SetRadioGroup(kTrendNone, 4, trend_);
  } else if (control >= kSeasonalNone && control < kSeasonalNone + 4) {
    seasonal_ = control - kSeasonalNone;
    SetRadioGroup(kSeasonalNone, 4, seasonal_);
  } else if (control == kEstimate || control == kConstrain || control == kStartOnly) {
    ToggleCheck(control);
  }
  UpdateControls();
  return 1;
}

int ESmoothDialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin) || !RequireSelection(kSeries)) return 0;
  double value = 0;
  if (!IsChecked(kEstimate)) {
    // A parameter the text will carry must be there.
    if (GetRealField(kLevel, &value, 2, true, 0) < 0) return 0;
    if (GetRealField(kTrend, &value, kNoNumberBound, trend_ != 0, 0) < 0) return 0;
    if (GetRealField(kSeasonal, &value, 1, seasonal_ != 0, 0) < 0) return 0;
  }
  for (const int target : {kSmoothed, kFitted, kResiduals, kFactors})
    if (!GetNewNameField(target, 0)) return 0;
  if (GetRealField(kSteps, &value, kNoNumberBound, false, 0) < 0) return 0;
  if (FieldInteger(kSteps) > 0 && !GetNewNameField(kForecasts, 1)) return 0;
  if (spanNeeded_ && seasonal_ != 0 && GetRealField(kSpan, &value, kNoNumberBound, true, 1) < 0) return 0;
  return 1;
}

void ESmoothDialogClass::ApplyResults() {
  ESmoothSettings& s = SavedESmooth();
  StartWizardLists();
  s.trend = trend_;
  s.seasonal = seasonal_;
  s.estimate = IsChecked(kEstimate);
  if (trend_ > 0) WizardOptions().Add(kTrendOptions[trend_]);
  if (seasonal_ > 0) WizardOptions().Add(kSeasonalOptions[seasonal_]);
  if (spanNeeded_ && seasonal_ != 0) {
    s.span = FieldInteger(kSpan);
    AddFormatted(WizardOptions(), "SPAN=%ld", s.span);
  }
  if (trend_ != kProgramSelected && seasonal_ != kProgramSelected) {
    if (s.estimate) {
      WizardOptions().Add("ESTIMATE");
    } else {
      GetRealField(kLevel, &s.level, 2, true, 0);
      AddFormatted(WizardOptions(), "ALPHA=%lg", s.level);
      if (trend_ != 0) {
        GetRealField(kTrend, &s.trendParameter, kNoNumberBound, true, 0);
        AddFormatted(WizardOptions(), "GAMMA=%lg", s.trendParameter);
      }
      if (seasonal_ != 0) {
        GetRealField(kSeasonal, &s.seasonalParameter, 1, true, 0);
        AddFormatted(WizardOptions(), "DELTA=%lg", s.seasonalParameter);
      }
    }
  }
  if (s.estimate) {
    s.constrain = IsChecked(kConstrain);
    if (s.constrain) WizardOptions().Add("CONSTRAIN");
  }
  if (trend_ != 0 || seasonal_ != 0) {
    s.startOnly = IsChecked(kStartOnly);
    if (s.startOnly) WizardOptions().Add("INITIAL=START");
  }
  AddNameOption(kSmoothed, "SMOOTHED");
  AddNameOption(kFitted, "FITTED");
  AddNameOption(kResiduals, "RESIDS");
  if (seasonal_ != 0) AddNameOption(kFactors, "FACTORS");
  s.steps = FieldInteger(kSteps);
  if (s.steps > 0) {
    AddNameOption(kForecasts, "FORECAST");
    AddFormatted(WizardOptions(), "STEPS=%ld", s.steps);
  } else {
    s.steps = 0;
  }
  AddSelectedSeries(kSeries, 0);
  AddRangeFields();
  WriteInstruction("ESMOOTH", &WizardOptions(), &WizardParameters());
}

int ESmoothDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kExponentialSmoothingHelpContext;
  *topic = "dialogexpsmoothingwizard";
  return 1;
}

void RunESmoothWizard(WindowHost& host) {
  ESmoothDialogClass wizard(host);
  wizard.RunModal();
}
