/*
 * Writes one FILTER instruction from a dialog in which nine filter types share the same area. The
 * selected type drives everything: UpdateTypeControls shows its fields, Validate checks them and
 * ApplyResults writes their options, with UsesWidth and UsesWeights keeping the three in
 * agreement. Weights take a different path from the other fields, as Validate parses them into
 * weights_ and ApplyResults formats that member. Validate must therefore succeed before
 * ApplyResults is called.
 */
#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// A tuning or width of 0 stands for "not given". InitDialog then leaves the field blank instead of
// showing a 0 that Validate would refuse.
struct FilterSettings {
  int type = FilterDialogClass::kCenteredFlat;
  int endPoints = 0;
  double tuning = 0;  // field blank while 0
  int width = 0;      // field blank while 0
  int by = 2;
  int removeTrend = 1;
  int removeSeasonal = 0;
};
constexpr auto& SavedFilter = SavedWizardSettings<FilterSettings>;

// The TYPE option of each filter type; the OLS removal writes REMOVE.
constexpr const char* kFilterTypeOptions[] = {"TYPE=CENTERED", "TYPE=FLAT",    "TYPE=HP",
                                              "TYPE=HENDERSON", "TYPE=SPENCER", "TYPE=LAGGING",
                                              "TYPE=LAGGING",  "TYPE=CENTERED", nullptr};
// Indexed by the position in the end point list. Truncating the output is entry 0 and needs no
// option.
constexpr const char* kFilterExtend[] = {nullptr, "EXTEND=ZEROS", "EXTEND=REPEAT", "EXTEND=RESCALE",
                                         "EXTEND=MSEREWEIGHT"};

// These types also get the end point list, so adding a type here changes two rows of the dialog as
// well as the check and the WIDTH option.
bool UsesWidth(int type) {
  return type == FilterDialogClass::kCenteredFlat || type == FilterDialogClass::kCenteredNByM ||
         type == FilterDialogClass::kHenderson || type == FilterDialogClass::kSpencer ||
         type == FilterDialogClass::kLaggingFlat;
}
bool UsesWeights(int type) {
  return type == FilterDialogClass::kLaggingWeights || type == FilterDialogClass::kCenteredWeights;
}

}  // namespace

// Writes the weights as a vector literal between double bars: 0.25, 0.5, 0.25 become
// ||0.25,0.5,0.25||. No weights give an empty string, not a pair of empty bars.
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
  const int preselected = FillSeriesCombo(kSmoothingInput);
  FillComboFromEnumerator(kSmoothingOutput, SeriesNameEnumerator, nullptr);
  // The order of the items must match the filter type values and kFilterTypeOptions, since the
  // selected position is used directly as the type.
  AddComboItems(kFilterType,
                "Centered (flat)\nCentered (n x m)\nHodrick-Prescott\nHenderson\nSpencer\nLagging (flat)\n"
                "Lagging (input weights)\nCentered (input weights)\nOLS Trend/Seasonal Removal");
  SetComboSelection(kFilterType, s.type);
  AddComboItems(kFilterEndPoints,
                "Truncate output\nExtend data with zeros\nExtend data with last value\nRescale weights\n"
                "Minimum MSE Reweighting");
  SetComboSelection(kFilterEndPoints, s.endPoints);
  startSpin_ = kFilterStartSpin;
  endSpin_ = kFilterEndSpin;
  seriesControl_ = kSmoothingInput;
  if (s.tuning > 0) SetFieldTextF(kFilterTuning, "%lg", s.tuning);
  if (s.width > 0) SetFieldTextF(kFilterWidth, "%ld", s.width);
  if (s.by > 0) SetFieldTextF(kFilterBy, "%ld", s.by);
  SetCheck(kFilterRemoveTrend, s.removeTrend);
  SetCheck(kFilterRemoveSeasonal, s.removeSeasonal);
  if (preselected)
    FocusControl(kFilterType);
  else
    FocusControl(kSmoothingInput);
  // Drops weights parsed earlier, so only those read by Validate can reach the instruction.
  weights_.clear();
  UpdateTypeControls();
}

void FilterDialogClass::UpdateTypeControls() {
  const int type = GetComboSelection(kFilterType);
  // Both ends of the range are included. Hidden controls are disabled too, so that they cannot
  // take input under the ones that replace them.
  const auto show = [this](int first, int last, bool on) {
    for (int n = first; n <= last; ++n) {
      SetControlShown(n, on);
      EnableControl(n, on);
    }
  };
  show(kFilterWidth - 1, kFilterWidth, UsesWidth(type));
  show(kFilterEndPoints - 1, kFilterEndPoints, UsesWidth(type));
  show(kFilterBy - 1, kFilterBy, type == kCenteredNByM);
  show(kFilterTuning - 1, kFilterTuning, type == kHodrickPrescott);
  // Check boxes carry their own captions, so unlike the other ranges this one does not start at a
  // label one id lower.
  show(kFilterRemoveTrend, kFilterRemoveSeasonal, type == kTrendSeasonalRemoval);
  // Covers three controls: the label, the weights field and the unit-sum box.
  show(kFilterWeights - 1, kFilterUnitSum, UsesWeights(type));
}

int FilterDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kFilterStartSpin || control == kFilterEndSpin))
    SpinDateField(control, control == kFilterStartSpin, kRangeSeries, nullptr, code);
  else if (control == kFilterRemoveTrend || control == kFilterRemoveSeasonal || control == kFilterUnitSum)
    ToggleCheck(control);
  else if (control == kFilterType)
    UpdateTypeControls();
  return 1;
}

int FilterDialogClass::Validate() {
  if (!CheckDateFields(kFilterStartSpin, kFilterEndSpin) || !RequireSelection(kSmoothingInput) || !GetNewNameField(kSmoothingOutput, 1)) return 0;
  const int type = GetComboSelection(kFilterType);
  double value = 0;
  if (UsesWidth(type)) {
    if (GetRealField(kFilterWidth, &value, kNoNumberBound, true, 1) < 0) return 0;
    const int width = FieldInteger(kFilterWidth);
    // The general test has already ensured a number; this one narrows it to the two widths a
    // Spencer average has.
    if (type == kSpencer && width != 15 && width != 21) return RefuseField(kFilterWidth, "Spencer MA must be width 15 or 21");
    // Width 13 passes, 12 is refused as even and 3 as too short.
    if (type == kHenderson && (width < 5 || width % 2 == 0))
      return RefuseField(kFilterWidth, "Henderson MA must have odd width >= 5");
    if (type == kCenteredNByM && GetRealField(kFilterBy, &value, kNoNumberBound, true, 1) < 0) return 0;
  } else if (type == kHodrickPrescott) {
    // The tuning value may be left blank, but one that is given has a lower bound of 1.
    if (GetRealField(kFilterTuning, &value, kNoNumberBound, false, 1) < 0) return 0;
  } else if (UsesWeights(type)) {
    if (!GetWeightsField(kFilterWeights, weights_)) return 0;
    // A filter of no weights is no filter.
    if (weights_.empty()) return RefuseField(kFilterWeights, "Value must be provided");
  } else if (type == kTrendSeasonalRemoval && !IsChecked(kFilterRemoveTrend) && !IsChecked(kFilterRemoveSeasonal)) {
    // With both boxes clear there would be nothing to remove, and ApplyResults would fall through
    // to REMOVE=SEASONAL.
    Requests().Alert("Choose Component(s) to Remove");
    FocusControl(kFilterRemoveTrend);
    return 0;
  }
  return 1;
}

void FilterDialogClass::ApplyResults() {
  FilterSettings& s = SavedFilter();
  s.type = GetComboSelection(kFilterType);
  StartWizardLists();
  AddSelectedSeries(kSmoothingInput, 0);
  AddRangeFields();
  AddNameParameter(kSmoothingOutput);
  // Trend and seasonal removal has a null entry, because it writes REMOVE in place of TYPE.
  if (kFilterTypeOptions[s.type]) WizardOptions().Add(kFilterTypeOptions[s.type]);
  if (s.type == kHodrickPrescott) {
    // A blank field gives a nonzero result, so the saved tuning returns to 0 and no TUNING option
    // is written.
    if (GetRealField(kFilterTuning, &s.tuning, kNoNumberBound, false, 1) != 0) s.tuning = 0;
    if (s.tuning > 0) AddFormatted(WizardOptions(), "TUNING=%lg", s.tuning);
  } else if (s.type == kTrendSeasonalRemoval) {
    s.removeTrend = IsChecked(kFilterRemoveTrend);
    s.removeSeasonal = IsChecked(kFilterRemoveSeasonal);
    WizardOptions().Add(s.removeTrend && s.removeSeasonal ? "REMOVE=BOTH"
                        : s.removeTrend                   ? "REMOVE=TREND"
                                                          : "REMOVE=SEASONAL");
  }
  if (UsesWidth(s.type)) {
    s.width = FieldInteger(kFilterWidth);
    AddFormatted(WizardOptions(), "WIDTH=%ld", s.width);
    if (s.type == kCenteredNByM) {
      s.by = FieldInteger(kFilterBy);
      // A centered 12 by 2 filter gives TYPE=FLAT, WIDTH=12 and BY=2.
      AddFormatted(WizardOptions(), "BY=%ld", s.by);
    }
  }
  if (UsesWeights(s.type)) {
    // The temporary string lasts until the end of the full statement, so its c_str() is valid
    // throughout the Add call.
    WizardOptions().Add(("WEIGHTS=" + WeightsToVectorText(weights_)).c_str());
    if (IsChecked(kFilterUnitSum)) WizardOptions().Add("UNITSUM");
  }
  if (s.type != kHodrickPrescott && s.type != kTrendSeasonalRemoval) {
    // The weights types keep the hidden list's choice.
    s.endPoints = GetComboSelection(kFilterEndPoints);
    // The range test keeps the index inside the table and passes over the null entry for
    // truncation.
    if (s.endPoints > 0 && s.endPoints < 5) WizardOptions().Add(kFilterExtend[s.endPoints]);
  }
  WriteInstruction("FILTER", &WizardOptions(), &WizardParameters());
}

int FilterDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kFilterSmoothWizard, context, topic);
}

void RunFilterWizard(WindowHost& host) { RunWizardDialog<FilterDialogClass>(host); }
