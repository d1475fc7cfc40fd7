#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

constexpr int kFilterControls = 27;

struct FilterSettings {
  int type = FilterDialogClass::kCenteredFlat;
  int endPoints = 0;
  double tuning = 0;  // field blank while 0
  int width = 0;      // field blank while 0
  int by = 2;
  int removeTrend = 1;
  int removeSeasonal = 0;
};
FilterSettings& SavedFilter() {
  static FilterSettings settings;
  return settings;
}

// The TYPE option of each filter type; the OLS removal writes REMOVE.
constexpr const char* kFilterTypeOptions[] = {"TYPE=CENTERED", "TYPE=FLAT",    "TYPE=HP",
                                              "TYPE=HENDERSON", "TYPE=SPENCER", "TYPE=LAGGING",
                                              "TYPE=LAGGING",  "TYPE=CENTERED", nullptr};
constexpr const char* kFilterExtend[] = {nullptr, "EXTEND=ZEROS", "EXTEND=REPEAT", "EXTEND=RESCALE",
                                         "EXTEND=MSEREWEIGHT"};

bool UsesWidth(int type) {
  return type == FilterDialogClass::kCenteredFlat || type == FilterDialogClass::kCenteredNByM ||
         type == FilterDialogClass::kHenderson || type == FilterDialogClass::kSpencer ||
         type == FilterDialogClass::kLaggingFlat;
}
bool UsesWeights(int type) {
  return type == FilterDialogClass::kLaggingWeights || type == FilterDialogClass::kCenteredWeights;
}

}  // namespace

std::string WeightsToVectorText(const std::vector<double>& weights) {
  if (weights.empty()) return {};
  std::string text = "||";
  for (std::size_t i = 0; i < weights.size(); ++i) {
    char number[64];
    FormatToBuffer(number, sizeof number, "%lg", weights[i]);
    if (i > 0) text += ',';
    text += number;
  }
  return text + "||";
}

FilterDialogClass::FilterDialogClass(WindowHost& host)
    : WizardDialogClass(host, FilterDialogTemplate(), kFilterControls) {}

void FilterDialogClass::InitDialog() {
  const FilterSettings& s = SavedFilter();
  const int preselected = FillSeriesCombo(kSeries);
  FillComboFromEnumerator(kOutput, SeriesNameEnumerator, nullptr);
  AddComboItems(kType,
                "Centered (flat)\nCentered (n x m)\nHodrick-Prescott\nHenderson\nSpencer\nLagging (flat)\n"
                "Lagging (input weights)\nCentered (input weights)\nOLS Trend/Seasonal Removal");
  SetComboSelection(kType, s.type);
  AddComboItems(kEndPoints,
                "Truncate output\nExtend data with zeros\nExtend data with last value\nRescale weights\n"
                "Minimum MSE Reweighting");
  SetComboSelection(kEndPoints, s.endPoints);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  if (s.tuning > 0) SetFieldTextF(kTuning, "%lg", s.tuning);
  if (s.width > 0) SetFieldTextF(kWidth, "%ld", s.width);
  if (s.by > 0) SetFieldTextF(kBy, "%ld", s.by);
  SetCheck(kRemoveTrend, s.removeTrend);
  SetCheck(kRemoveSeasonal, s.removeSeasonal);
  FocusControl(preselected ? kType : kSeries);
  weights_.clear();
  UpdateTypeControls();
}

void FilterDialogClass::UpdateTypeControls() {
  const int type = GetComboSelection(kType);
  const auto show = [this](int first, int last, bool on) {
    for (int n = first; n <= last; ++n) {
      SetControlShown(n, on);
      EnableControl(n, on);
    }
  };
  show(kWidth - 1, kWidth, UsesWidth(type));
  show(kEndPoints - 1, kEndPoints, UsesWidth(type));
  show(kBy - 1, kBy, type == kCenteredNByM);
  show(kTuning - 1, kTuning, type == kHodrickPrescott);
  show(kRemoveTrend, kRemoveSeasonal, type == kTrendSeasonalRemoval);
  show(kWeights - 1, kUnitSum, UsesWeights(type));
}

int FilterDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  else if (control == kRemoveTrend || control == kRemoveSeasonal || control == kUnitSum)
    ToggleCheck(control);
  else if (control == kType)
    UpdateTypeControls();
  return 1;
}

int FilterDialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin) || !RequireSelection(kSeries) || !GetNewNameField(kOutput, 1)) return 0;
  const int type = GetComboSelection(kType);
  double value = 0;
  if (UsesWidth(type)) {
    if (GetRealField(kWidth, &value, kNoNumberBound, true, 1) < 0) return 0;
    const int width = FieldInteger(kWidth);
    if (type == kSpencer && width != 15 && width != 21) return RefuseField(kWidth, "Spencer MA must be width 15 or 21");
    if (type == kHenderson && (width < 5 || width % 2 == 0))
      return RefuseField(kWidth, "Henderson MA must have odd width >= 5");
    if (type == kCenteredNByM && GetRealField(kBy, &value, kNoNumberBound, true, 1) < 0) return 0;
  } else if (type == kHodrickPrescott) {
    if (GetRealField(kTuning, &value, kNoNumberBound, false, 1) < 0) return 0;
  } else if (UsesWeights(type)) {
    if (!GetWeightsField(kWeights, weights_)) return 0;
    // A filter of no weights is no filter.
    if (weights_.empty()) return RefuseField(kWeights, "Value must be provided");
  } else if (type == kTrendSeasonalRemoval && !IsChecked(kRemoveTrend) && !IsChecked(kRemoveSeasonal)) {
    AlertHook("Choose Component(s) to Remove");
    FocusControl(kRemoveTrend);
    return 0;
  }
  return 1;
}

void FilterDialogClass::ApplyResults() {
  FilterSettings& s = SavedFilter();
  s.type = GetComboSelection(kType);
  StartWizardLists();
  AddSelectedSeries(kSeries, 0);
  AddRangeFields();
  AddNameParameter(kOutput);
  if (kFilterTypeOptions[s.type]) WizardOptions().Add(kFilterTypeOptions[s.type]);
  if (s.type == kHodrickPrescott) {
    if (GetRealField(kTuning, &s.tuning, kNoNumberBound, false, 1) != 0) s.tuning = 0;
    if (s.tuning > 0) AddFormatted(WizardOptions(), "TUNING=%lg", s.tuning);
  } else if (s.type == kTrendSeasonalRemoval) {
    s.removeTrend = IsChecked(kRemoveTrend);
    s.removeSeasonal = IsChecked(kRemoveSeasonal);
    WizardOptions().Add(s.removeTrend && s.removeSeasonal ? "REMOVE=BOTH"
                        : s.removeTrend                   ? "REMOVE=TREND"
                                                          : "REMOVE=SEASONAL");
  }
  if (UsesWidth(s.type)) {
    s.width = FieldInteger(kWidth);
    AddFormatted(WizardOptions(), "WIDTH=%ld", s.width);
    if (s.type == kCenteredNByM) {
      s.by = FieldInteger(kBy);
      AddFormatted(WizardOptions(), "BY=%ld", s.by);
    }
  }
  if (UsesWeights(s.type)) {
    WizardOptions().Add(("WEIGHTS=" + WeightsToVectorText(weights_)).c_str());
    if (IsChecked(kUnitSum)) WizardOptions().Add("UNITSUM");
  }
  if (s.type != kHodrickPrescott && s.type != kTrendSeasonalRemoval) {
    // The weights types keep the hidden list's choice.
    s.endPoints = GetComboSelection(kEndPoints);
    if (s.endPoints > 0 && s.endPoints < 5) WizardOptions().Add(kFilterExtend[s.endPoints]);
  }
  WriteInstruction("FILTER", &WizardOptions(), &WizardParameters());
}

int FilterDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kFilterHelpContext;
  *topic = "dialogfiltersmoothwizard";
  return 1;
}

void RunFilterWizard(WindowHost& host) {
  FilterDialogClass wizard(host);
  wizard.RunModal();
}
