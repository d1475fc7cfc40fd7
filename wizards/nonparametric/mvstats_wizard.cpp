#include "core/text/na_value.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/nonparametric/nonparametric_wizards.h"

namespace {

constexpr int kMVStatsControls = 28;

struct MVStatsSettings {
  int width = 0;  // field blank while 0
  int centred = 0;
  int endPoints = 0;
};
MVStatsSettings& SavedMVStats() {
  static MVStatsSettings settings;
  return settings;
}

// The option of each target field, in field order.
constexpr struct {
  int field;
  const char* key;
} kMVStatsTargets[] = {
    {MVStatsDialogClass::kMeans, "MEANS"},       {MVStatsDialogClass::kVariances, "VARIANCES"},
    {MVStatsDialogClass::kMinima, "MINIMUMS"},   {MVStatsDialogClass::kMaxima, "MAXIMUMS"},
    {MVStatsDialogClass::kMedians, "MEDIANS"},   {MVStatsDialogClass::kIQRanges, "IQRANGES"},
};
constexpr const char* kMVStatsExtend[] = {nullptr, "EXTEND=ZEROS", "EXTEND=REPEAT", "EXTEND=SHORTEN"};

}  // namespace

MVStatsDialogClass::MVStatsDialogClass(WindowHost& host)
    : WizardDialogClass(host, MVStatsDialogTemplate(), kMVStatsControls) {}

void MVStatsDialogClass::InitDialog() {
  const MVStatsSettings& s = SavedMVStats();
  const int preselected = FillSeriesCombo(kSeries);
  for (const auto& target : kMVStatsTargets) FillComboFromEnumerator(target.field, SeriesNameEnumerator, nullptr);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  AddComboItems(kEndPoints,
                "Truncate output\nExtend data with zeros\nExtend data with last value\nShorten Window");
  SetComboSelection(kEndPoints, s.endPoints);
  if (s.width > 0) SetFieldTextF(kWidth, "%ld", s.width);
  SetRadioGroup(kLagging, 2, s.centred);
  FocusControl(preselected ? kWidth : kSeries);
}

int MVStatsDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  else if (control == kLagging || control == kCentered)
    SetRadioGroup(kLagging, 2, control - kLagging);
  return 1;
}

int MVStatsDialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin) || !RequireSelection(kSeries)) return 0;
  for (const auto& target : kMVStatsTargets)
    if (!GetNewNameField(target.field, 0)) return 0;
  double width = 0;
  return GetRealField(kWidth, &width, kNoNumberBound, true, 1) == 0;
}

void MVStatsDialogClass::ApplyResults() {
  MVStatsSettings& s = SavedMVStats();
  StartWizardLists();
  AddSelectedSeries(kSeries, 1);
  AddRangeFields();
  s.width = FieldInteger(kWidth);
  AddFormatted(WizardOptions(), "WIDTH=%ld", s.width);
  s.centred = IsChecked(kLagging) ? 0 : 1;
  if (s.centred) WizardOptions().Add("CENTERED");
  s.endPoints = GetComboSelection(kEndPoints);
  if (s.endPoints > 0 && s.endPoints < 4) WizardOptions().Add(kMVStatsExtend[s.endPoints]);
  for (const auto& target : kMVStatsTargets) AddNameOption(target.field, target.key);
  WriteInstruction("MVStats", &WizardOptions(), &WizardParameters());
}

int MVStatsDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kMultivariateStatisticsHelpContext;
  *topic = "dialogmovingwindowstatswizard";
  return 1;
}

void RunMVStatsWizard(WindowHost& host) {
  MVStatsDialogClass wizard(host);
  wizard.RunModal();
}
