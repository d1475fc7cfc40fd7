/*
 * Writes one MVStats instruction from a series, a range, a window width and up to six target
 * names. Two tables drive the variable parts: one pairs each target field with its option keyword
 * and the other maps the end-point list to an option. InitDialog, Validate and ApplyResults all
 * walk the target table, so a new statistic needs a row there and matching controls in the
 * template. Width, window placement and end-point choice are stored by ApplyResults and shown
 * again by InitDialog.
 */
#include "core/text/na_value.h"
#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/nonparametric/nonparametric_menu_commands.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// The series and the target names are not part of what is remembered.
struct MVStatsSettings {
  int width = 0;  // field blank while 0
  int centred = 0;
  int endPoints = 0;
};
constexpr auto& SavedMVStats = SavedWizardSettings<MVStatsSettings>;

// The option of each target field, in field order.
constexpr struct {
  int field;
  const char* key;
} kMVStatsTargets[] = {
    {kMVStatsMeans, "MEANS"},       {kMVStatsVariances, "VARIANCES"},
    {kMVStatsMinima, "MINIMUMS"},   {kMVStatsMaxima, "MAXIMUMS"},
    {kMVStatsMedians, "MEDIANS"},   {kMVStatsIQRanges, "IQRANGES"},
};
// Indexed by the selection in the end-point list, so the order must match the items added in
// InitDialog. Entry 0 is null because truncating the output adds no option.
constexpr const char* kMVStatsExtend[] = {nullptr, "EXTEND=ZEROS", "EXTEND=REPEAT", "EXTEND=SHORTEN"};

}  // namespace

MVStatsDialogClass::MVStatsDialogClass(WindowHost& host)
    : WizardDialogClass(host, MVStatsDialogTemplate(), kMVStatsControls) {}

void MVStatsDialogClass::InitDialog() {
  const MVStatsSettings& s = SavedMVStats();
  const int preselected = FillSeriesCombo(kMVStatsSeries);
  for (const auto& target : kMVStatsTargets) FillComboFromEnumerator(target.field, SeriesNameEnumerator, nullptr);
  startSpin_ = kMVStatsStartSpin;
  endSpin_ = kMVStatsEndSpin;
  seriesControl_ = kMVStatsSeries;
  AddComboItems(kMVStatsEndPoints,
                "Truncate output\nExtend data with zeros\nExtend data with last value\nShorten Window");
  SetComboSelection(kMVStatsEndPoints, s.endPoints);
  if (s.width > 0) SetFieldTextF(kMVStatsWidth, "%ld", s.width);
  // The group is given as its first control and a count, so Lagging and Centered must keep
  // consecutive numbers. A centred value of 0 picks Lagging and 1 picks Centered.
  SetRadioGroup(kMVStatsLagging, 2, s.centred);
  // With a series already selected, the width is the next field that has to be filled, so the
  // focus starts there.
  FocusControl(preselected ? kMVStatsWidth : kMVStatsSeries);
}

int MVStatsDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kMVStatsStartSpin || control == kMVStatsEndSpin))
    SpinDateField(control, control == kMVStatsStartSpin, kRangeSeries, nullptr, code);
  else if (control == kMVStatsLagging || control == kMVStatsCentered)
    SetRadioGroup(kMVStatsLagging, 2, control - kMVStatsLagging);
  return 1;
}

int MVStatsDialogClass::Validate() {
  if (!CheckDateFields(kMVStatsStartSpin, kMVStatsEndSpin) || !RequireSelection(kMVStatsSeries)) return 0;
  for (const auto& target : kMVStatsTargets)
    if (!GetNewNameField(target.field, 0)) return 0;
  double width = 0;
  // Comparing with 0 makes the width compulsory: a blank field gives a positive result, which
  // CheckOptionalNonNegative accepts but this test does not. The last argument sets the minimum
  // width to 1.
  return GetRealField(kMVStatsWidth, &width, kNoNumberBound, true, 1) == 0;
}

void MVStatsDialogClass::ApplyResults() {
  MVStatsSettings& s = SavedMVStats();
  StartWizardLists();
  AddSelectedSeries(kMVStatsSeries, 1);
  AddRangeFields();
  s.width = FieldInteger(kMVStatsWidth);
  AddFormatted(WizardOptions(), "WIDTH=%ld", s.width);
  s.centred = IsChecked(kMVStatsLagging) ? 0 : 1;
  if (s.centred) WizardOptions().Add("CENTERED");
  s.endPoints = GetComboSelection(kMVStatsEndPoints);
  // The bounds keep the index inside the table and skip its null entry. Selection 2, for example,
  // adds EXTEND=REPEAT, while 0 adds nothing.
  if (s.endPoints > 0 && s.endPoints < 4) WizardOptions().Add(kMVStatsExtend[s.endPoints]);
  for (const auto& target : kMVStatsTargets) AddNameOption(target.field, target.key);
  WriteInstruction("MVStats", &WizardOptions(), &WizardParameters());
}

int MVStatsDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kMovingWindowWizard, context, topic);
}

void RunMVStatsWizard(WindowHost& host) { RunWizardDialog<MVStatsDialogClass>(host); }
