/*
 * Turns the fields of the differencing dialog into one DIFF instruction. InitDialog fills the
 * controls from the saved settings, and a change of the type list runs UpdateTypeControls, which
 * shows just the fields that type uses. Validate has to pass before ApplyResults runs, because the
 * latter reads the numbers again and mostly takes them as good. Accepted values go into the shared
 * option and parameter lists and also back into the saved settings. SeasonalSpanNeeded serves the
 * exponential smoothing dialog as well.
 */
#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// ApplyResults overwrites only the values the chosen type uses, so a fraction entered once is
// still offered after a later run with another type.
struct DifferSettings {
  int type = DifferDialogClass::kOneRegular;
  int regular = 0;
  int seasonal = 0;
  double fraction = 0.5;
  double padding = 0;
  int span = 12;
};
// This is a reference to a function, hence the call in SavedDiffer(). The struct type picks the
// template instance, which keeps these settings apart from those of the other wizards.
constexpr auto& SavedDiffer = SavedWizardSettings<DifferSettings>;

// The options of the fixed types, by type.
constexpr const char* kDifferTypeOptions[] = {nullptr, "DIFFS=2", "SDIFFS=1", "DIFFS=1,SDIFFS=1"};

}  // namespace

// Gives 0 only under a periods-per-year calendar; the dialogs then hide the span field, skip its
// check and write no SPAN option.
int SeasonalSpanNeeded() { return WorkspaceCalendar().scheme != kSchemePeriodsPerYear ? 1 : 0; }

DifferDialogClass::DifferDialogClass(WindowHost& host)
    : WizardDialogClass(host, DifferDialogTemplate(), kDifferControls) {}

void DifferDialogClass::InitDialog() {
  const DifferSettings& s = SavedDiffer();
  const int preselected = FillSeriesCombo(kSmoothingInput);
  FillComboFromEnumerator(kSmoothingOutput, SeriesNameEnumerator, nullptr);
  AddComboItems(kDifferType, "One Regular\nTwo Regular\nOne Seasonal\nOne Regular, One Seasonal\nOther\nFractional");
  SetComboSelection(kDifferType, s.type);
  startSpin_ = kDifferStartSpin;
  endSpin_ = kDifferEndSpin;
  seriesControl_ = kSmoothingInput;
  SetFieldTextF(kDifferFraction, "%lg", s.fraction);
  SetFieldTextF(kDifferPadding, "%lg", s.padding);
  SetFieldTextF(kDifferRegular, "%ld", s.regular);
  SetFieldTextF(kDifferSeasonal, "%ld", s.seasonal);
  SetFieldTextF(kDifferSpan, "%ld", s.span);
  if (preselected)
    FocusControl(kDifferType);
  else
    FocusControl(kSmoothingInput);
  spanNeeded_ = SeasonalSpanNeeded();
  UpdateTypeControls();
}

void DifferDialogClass::UpdateTypeControls() {
  const int type = GetComboSelection(kDifferType);
  // Starting one id below the first field takes in its label, so the ids of these labels and
  // fields must stay consecutive.
  for (int n = kDifferRegular - 1; n <= kDifferSeasonal; ++n) SetControlShown(n, type == kOther);
  for (int n = kDifferFraction - 1; n <= kDifferPadding; ++n) SetControlShown(n, type == kFractional);
  // For Other the span shows whatever the seasonal count is, because this method runs on a change
  // of type and not while the count is being typed.
  const bool span = spanNeeded_ && (type == kOneSeasonal || type == kRegularAndSeasonal || type == kOther);
  SetControlShown(kDifferSpanLabel, span);
  SetControlShown(kDifferSpan, span);
}

// With read nonzero, Other needs a span only if its seasonal count is above 0: a count of 2 gives
// 1, a count of 0 gives 0. With read 0 the field is not consulted and Other gives 1.
int DifferDialogClass::NeedsSeasonalSpan(int read) {
  switch (GetComboSelection(kDifferType)) {
    case kOneSeasonal:
    case kRegularAndSeasonal: return 1;
    case kOther: return !read || FieldInteger(kDifferSeasonal) > 0 ? 1 : 0;
    default: return 0;
  }
}

int DifferDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kDifferStartSpin || control == kDifferEndSpin))
    SpinDateField(control, control == kDifferStartSpin, kRangeSeries, nullptr, code);
  else if (control == kDifferType)
    UpdateTypeControls();
  return 1;
}

int DifferDialogClass::Validate() {
  if (!CheckDateFields(kDifferStartSpin, kDifferEndSpin)) return 0;
  if (!RequireSelection(kSmoothingInput)) return 0;
  if (!GetNewNameField(kSmoothingOutput, 1)) return 0;
  double value = 0;
  const int type = GetComboSelection(kDifferType);
  if (type == kOther && (GetRealField(kDifferRegular, &value, kNoNumberBound, false, 0) < 0 ||
                         GetRealField(kDifferSeasonal, &value, kNoNumberBound, false, 0) < 0))
    return 0;
  // The fraction is required and bounded by -1 and 1, while the pad value may be left blank and
  // has no bounds.
  if (type == kFractional && (GetRealField(kDifferFraction, &value, 1, true, -1) < 0 ||
                              GetRealField(kDifferPadding, &value, kNoNumberBound, false, kNoNumberBound) < 0))
    return 0;
  if (spanNeeded_ && NeedsSeasonalSpan(1) && GetRealField(kDifferSpan, &value, kNoNumberBound, true, 1) < 0) return 0;
  return 1;
}

// For Other with 1 regular and 1 seasonal difference and a needed span of 12, the options come out
// as DIFFS=1, SDIFFS=1, SPAN=12.
void DifferDialogClass::ApplyResults() {
  DifferSettings& s = SavedDiffer();
  StartWizardLists();
  s.type = GetComboSelection(kDifferType);
  AddSelectedSeries(kSmoothingInput, 0);
  AddRangeFields();
  AddNameParameter(kSmoothingOutput);
  // One Regular adds no option, and its table entry is null. Other and Fractional lie past the end
  // of the table, so the upper test also guards the index.
  if (s.type > kOneRegular && s.type < kOther) WizardOptions().Add(kDifferTypeOptions[s.type]);
  if (s.type == kOther) {
    s.regular = FieldInteger(kDifferRegular);
    s.seasonal = FieldInteger(kDifferSeasonal);
    if (s.regular > 0) AddFormatted(WizardOptions(), "DIFFS=%ld", s.regular);
    if (s.seasonal > 0) AddFormatted(WizardOptions(), "SDIFFS=%ld", s.seasonal);
  } else if (s.type == kFractional) {
    GetRealField(kDifferFraction, &s.fraction, 1, true, -1);
    AddFormatted(WizardOptions(), "FRACTION=%lg", s.fraction);
    // Any result but 0 means no usable number was read, so the pad value drops to 0 and PADDING is
    // left out.
    if (GetRealField(kDifferPadding, &s.padding, kNoNumberBound, false, kNoNumberBound) != 0) s.padding = 0;
    if (s.padding != 0) AddFormatted(WizardOptions(), "PADDING=%lg", s.padding);
  }
  if (spanNeeded_ && NeedsSeasonalSpan(1)) {
    s.span = FieldInteger(kDifferSpan);
    AddFormatted(WizardOptions(), "SPAN=%ld", s.span);
  }
  WriteInstruction("DIFF", &WizardOptions(), &WizardParameters());
}

int DifferDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kDifferencingWizard, context, topic);
}

void RunDifferWizard(WindowHost& host) { RunWizardDialog<DifferDialogClass>(host); }
