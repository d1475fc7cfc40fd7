/*
 * Runs the unit root dialog and turns its fields into one procedure call. InitDialog restores the
 * saved settings, OnControl reacts to changes, Validate refuses unusable fields, and ApplyResults
 * saves the choices and writes the instruction. The selected table row drives nearly everything:
 * UpdateControls uses it to refill the deterministic and break lists and to enable fields, and
 * ApplyResults uses it to decide which options are written. ApplyResults indexes the table with
 * that row unchecked, so it relies on Validate having passed.
 */
#include "wizards/unit_root/unit_root_wizard.h"

#include <algorithm>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/unit_root/unit_root_menu_commands.h"
#include "wizards/unit_root/unit_root_template.h"
#include "wizards/wizard_commands.h"

namespace {

// An entry's position is the key handed to Filter, where 0 accepts every row. For example,
// Stationarity is at position 2, the nullKey of the KPSS row. The type and breaks lists work
// alike.
constexpr const char* kNullChoices = "Any\nUnit Root\nStationarity";
constexpr const char* kTypeChoices = "Any\nWald\nLM\nFluctuation";
constexpr const char* kBreaksChoices = "Either\nNo Breaks\nOne or More Breaks";
// Same order as kLagMethodOptions, and General-to-Specific must stay at position
// kGeneralToSpecific.
constexpr const char* kLagMethodChoices = "Fixed\nAIC (Akaike)\nBIC/SBC/Schwarz\nHannan-Quinn\nGeneral-to-Specific";
constexpr const char* kOneBreakChoices = "Intercept\nTrend\nBoth Intercept & Trend";
constexpr const char* kLeeStrazicichChoices = "Crash (Intercept Only)\nBreak (Intercept & Trend)";

// Rows of the procedure table the wizard treats apart.
constexpr int kPhillipsPerronRow = 1;
constexpr int kKpssRow = 3;
constexpr int kSchmidtPhillipsRow = 4;
constexpr int kZivotAndrewsRow = 5;
constexpr int kLeeStrazicichRow = 6;
constexpr int kLumsdainePapellRow = 7;
constexpr int kGeneralToSpecific = 4;
constexpr int kMostBreaks = 3;

// Indexed by the position in the lag method list. Fixed has no option text, so nothing is written
// for it.
constexpr const char* kLagMethodOptions[] = {nullptr, "METHOD=AIC", "METHOD=BIC", "METHOD=HQ", "METHOD=GTOS"};
constexpr const char* kBreakOptions[] = {"BREAK=INTERCEPT", "BREAK=TREND", "BREAK=BOTH"};

// These two rows share the three break types of kOneBreakChoices and the BREAK= options.
bool OneBreakRow(int row) { return row == kZivotAndrewsRow || row == kLumsdainePapellRow; }

// Integer fields are written as integers: larger values are refused.
constexpr double kUnitRootCountLimit = 2147483647.0;

}  // namespace

UnitRootDialogClass::UnitRootDialogClass(WindowHost& host)
    : WizardDialogClass(host, UnitRootDialogTemplate(), kUnitRootControls) {}

UnitRootDialogClass::~UnitRootDialogClass() = default;

void UnitRootDialogClass::InitDialog() {
  const UnitRootSettings& saved = SavedUnitRootSettings();
  FillSeriesCombo(kUnitRootSeries);
  AddComboItems(kUnitRootNullFilter, kNullChoices);
  AddComboItems(kUnitRootTypeFilter, kTypeChoices);
  AddComboItems(kUnitRootBreaksFilter, kBreaksChoices);
  SetComboSelection(kUnitRootNullFilter, saved.nullFilter);
  SetComboSelection(kUnitRootTypeFilter, saved.typeFilter);
  SetComboSelection(kUnitRootBreaksFilter, saved.breaksFilter);

  procedures_ = std::make_unique<ProcedureSelectList>();
  // The control gets a plain pointer; procedures_ keeps ownership, so the list must live as long
  // as the dialog uses it.
  AttachSelectList(kUnitRootProcedures, procedures_.get());
  procedures_->SelectRow(saved.row);
  ListContentsChanged(kUnitRootProcedures);
  // Must come before UpdateControls, which keeps the code it finds selected. With nothing filled
  // yet it would find -1, take 0 and lose the saved code.
  FillDeterministicList(saved.row, saved.code);
  AddComboItems(kUnitRootLagMethod, kLagMethodChoices);
  SetComboSelection(kUnitRootLagMethod, saved.lagMethod);

  startSpin_ = kUnitRootStartSpin;
  endSpin_ = kUnitRootEndSpin;
  seriesControl_ = kUnitRootSeries;
  SetFieldTextF(kUnitRootLags, "%ld", saved.lags);
  SetFieldTextF(kUnitRootBreaks, "%ld", saved.breaks);
  SetFieldTextF(kUnitRootSignificance, "%lg", saved.significance);
  FocusControl(kUnitRootSeries);
  UpdateControls();
  // Only now does the list have entries, as UpdateControls fills it. For Lee-Strazicich that call
  // preselects entry 1, so a saved Crash (0) is put back here. The test skips a saved type the
  // list doesn't have, such as 2 in that two-entry list or any type in an empty one.
  if (saved.breakType < GetComboCount(kUnitRootBreakType)) SetComboSelection(kUnitRootBreakType, saved.breakType);
}

int UnitRootDialogClass::SelectedCode() {
  const int k = GetComboSelection(kUnitRootDeterministic);
  return codes_ && k >= 0 && k < static_cast<int>(codes_->size()) ? (*codes_)[static_cast<std::size_t>(k)] : -1;
}

void UnitRootDialogClass::FillDeterministicList(int row, int code) {
  // Points into the static procedure table, so it stays valid after the call. SelectedCode reads
  // positions through it, which means the list and codes_ must change together.
  codes_ = &UnitRootProcedures()[static_cast<std::size_t>(row)].codes;
  ResetCombo(kUnitRootDeterministic);
  int selection = -1;
  for (std::size_t k = 0; k < codes_->size(); ++k) {
    AddComboItems(kUnitRootDeterministic, DeterministicComponentText((*codes_)[k]));
    // Relies on ascending codes. Code 0 with {1, 2} selects Constant; code 4 with {0, 1, 2} finds
    // none, and the last entry, Trend (Linear), is taken below.
    if (selection < 0 && (*codes_)[k] >= code) selection = static_cast<int>(k);
  }
  SetComboSelection(kUnitRootDeterministic, selection >= 0 ? selection : static_cast<int>(codes_->size()) - 1);
}

void UnitRootDialogClass::UpdateControls() {
  const int row = procedures_->SelectedRow();
  // A filter can drop the selected row. The controls then stay as they were until a procedure is
  // chosen.
  if (row < 0) return;
  // SelectedCode is evaluated before the call replaces codes_, so it still reads the old
  // procedure's list. The choice is thus carried over by code, not by position.
  FillDeterministicList(row, std::max(SelectedCode(), 0));
  const bool breaks = OneBreakRow(row) || row == kLeeStrazicichRow;
  EnableControl(kUnitRootBreakTypeLabel, breaks);
  EnableControl(kUnitRootBreakType, breaks);
  const bool breakCount = row == kLeeStrazicichRow || row == kLumsdainePapellRow;
  for (const int n : {kUnitRootBreaksLabel, kUnitRootBreaks, kUnitRootBreaksSpin}) EnableControl(n, breakCount);

  // The break types are refilled when the procedure changes, not when the
  // lag method does: a type chosen for this procedure stays chosen.
  if (breaks && row != breakTypesRow_) {
    // Read before the reset, which empties the list.
    const int previous = GetComboSelection(kUnitRootBreakType);
    ResetCombo(kUnitRootBreakType);
    AddComboItems(kUnitRootBreakType, OneBreakRow(row) ? kOneBreakChoices : kLeeStrazicichChoices);
    // For Lee-Strazicich the lower bound 1 and the last entry 1 meet, so a switch to it always
    // starts at Break. For the other two a previous type is kept where it exists, and -1 becomes
    // 0.
    const int wanted = std::max(previous, OneBreakRow(row) ? 0 : 1);
    SetComboSelection(kUnitRootBreakType, std::min(wanted, GetComboCount(kUnitRootBreakType) - 1));
  }
  // A procedure without breaks sets -1, so the list is refilled on return even to the same row as
  // before.
  breakTypesRow_ = breaks ? row : -1;

  const bool windowLags = row == kPhillipsPerronRow || row == kKpssRow;
  const bool lags = row != kSchmidtPhillipsRow;
  for (const int n : {kUnitRootLagsLabel, kUnitRootLags, kUnitRootLagsSpin}) EnableControl(n, lags);
  SetFieldText(kUnitRootLagsLabel, windowLags ? "Number of (Window) Lags" : "Number of (Augmenting) Lags");

  const bool selection = UnitRootProcedures()[static_cast<std::size_t>(row)].lagSelection;
  EnableControl(kUnitRootLagMethodLabel, selection);
  EnableControl(kUnitRootLagMethod, selection);
  // The level matters for one lag method only, which is why a change of lag method also comes
  // through here.
  const bool significance = selection && GetComboSelection(kUnitRootLagMethod) == kGeneralToSpecific;
  EnableControl(kUnitRootSignificanceLabel, significance);
  EnableControl(kUnitRootSignificance, significance);
}

int UnitRootDialogClass::OnControl(int control, int message, int code) {
  // Spin steps are finished here and never reach the selection handling below. Lags have no upper
  // bound; breaks stop at kMostBreaks.
  if (message == kControlStep) {
    if (control == kUnitRootStartSpin || control == kUnitRootEndSpin)
      SpinDateField(control, control == kUnitRootStartSpin, kRangeSeries, nullptr, code);
    else if (control == kUnitRootLagsSpin)
      StepIntegerField(kUnitRootLags, code, 0, kNoIntegerBound, 0);
    else if (control == kUnitRootBreaksSpin)
      StepIntegerField(kUnitRootBreaks, code, 0, kMostBreaks, 1);
    return 1;
  }
  if ((control == kUnitRootNullFilter || control == kUnitRootTypeFilter || control == kUnitRootBreaksFilter) &&
      code == platform::kNotifySelChange) {
    // A list without a selection gives -1, which is raised to 0 so that it filters nothing.
    procedures_->Filter(std::max(GetComboSelection(kUnitRootNullFilter), 0), std::max(GetComboSelection(kUnitRootTypeFilter), 0),
                        std::max(GetComboSelection(kUnitRootBreaksFilter), 0));
    ListContentsChanged(kUnitRootProcedures);
    FocusControl(kUnitRootProcedures);
  } else if (control == kUnitRootProcedures || control == kUnitRootLagMethod) {
    UpdateControls();
  }
  return 1;
}

int UnitRootDialogClass::Validate() {
  if (!CheckDateFields(kUnitRootStartSpin, kUnitRootEndSpin) || !RequireSelection(kUnitRootSeries)) return 0;
  const int row = procedures_->SelectedRow();
  if (row < 0) {
    Requests().Alert("Please choose a testing procedure");
    FocusControl(kUnitRootProcedures);
    return 0;
  }
  double value = 0;
  // Checked for every procedure, including Schmidt-Phillips, whose lags field is disabled. Only a
  // negative result refuses the field; ApplyResults stores 0 for a result other than 0.
  if (GetRealField(kUnitRootLags, &value, kUnitRootCountLimit, false, 0) < 0) return 0;
  if (row == kLeeStrazicichRow && GetRealField(kUnitRootBreaks, &value, kUnitRootCountLimit, false, 0) < 0) return 0;
  // The level is written only with the general-to-specific method: checked then.
  if (UnitRootProcedures()[static_cast<std::size_t>(row)].lagSelection &&
      GetComboSelection(kUnitRootLagMethod) == kGeneralToSpecific &&
      GetRealField(kUnitRootSignificance, &value, kNoNumberBound, false, 0) < 0)
    return 0;
  return 1;
}

void UnitRootDialogClass::ApplyResults() {
  StartWizardLists();
  StringArray& options = WizardOptions();
  // A reference to the remembered settings: assignments below take effect at once and are what the
  // next InitDialog shows.
  UnitRootSettings& saved = SavedUnitRootSettings();
  AddSelectedSeries(kUnitRootSeries, 1);
  AddRangeFields();

  const int row = procedures_->SelectedRow();
  const UnitRootProcedure& procedure = UnitRootProcedures()[static_cast<std::size_t>(row)];
  saved.row = row;
  saved.code = std::max(SelectedCode(), 0);
  saved.nullFilter = std::max(GetComboSelection(kUnitRootNullFilter), 0);
  saved.typeFilter = std::max(GetComboSelection(kUnitRootTypeFilter), 0);
  saved.breaksFilter = std::max(GetComboSelection(kUnitRootBreaksFilter), 0);
  // The code is one above the value of P: Constant (1) gives P=0 and 4th Degree Poly (5) gives
  // P=4. The rows before this one write DET= only for None and Trend, so Constant adds no option.
  // The rows after it offer just code 2 and write nothing.
  if (row == kSchmidtPhillipsRow) {
    options.AddFormat("P=%d", saved.code - 1);
  } else if (row < kSchmidtPhillipsRow) {
    if (saved.code == 0) options.Add("DET=NONE");
    if (saved.code == 2) options.Add("DET=TREND");
  }

  double value = 0;
  saved.lags = GetRealField(kUnitRootLags, &value, kUnitRootCountLimit, false, 0) == 0 ? static_cast<int>(value) : 0;
  // Zero lags are left out of the call.
  if (saved.lags > 0 && row != kSchmidtPhillipsRow) options.AddFormat("LAGS=%d", saved.lags);

  if (OneBreakRow(row)) {
    // Saved only for procedures with a break type, so running another test doesn't disturb the
    // remembered one. The same holds for the lag method below.
    saved.breakType = std::max(GetComboSelection(kUnitRootBreakType), 0);
    options.Add(kBreakOptions[std::min(saved.breakType, 2)]);
  } else if (row == kLeeStrazicichRow) {
    saved.breakType = std::max(GetComboSelection(kUnitRootBreakType), 0);
    options.Add(saved.breakType == 0 ? "MODEL=CRASH" : "MODEL=BREAK");
    saved.breaks = GetRealField(kUnitRootBreaks, &value, kUnitRootCountLimit, false, 0) == 0 ? static_cast<int>(value) : 0;
    options.AddFormat("BREAKS=%d", saved.breaks);
  }

  if (procedure.lagSelection) {
    saved.lagMethod = std::max(GetComboSelection(kUnitRootLagMethod), 0);
    if (kLagMethodOptions[saved.lagMethod]) options.Add(kLagMethodOptions[saved.lagMethod]);
    if (saved.lagMethod == kGeneralToSpecific) {
      if (GetRealField(kUnitRootSignificance, &value, kNoNumberBound, false, 0) >= 0) saved.significance = value;
      char option[64];
      FormatToBuffer(option, sizeof option, "SIGNIF=%lg", saved.significance);
      options.Add(option);
    }
  }

  WriteInstruction(procedure.procedure, &options, &WizardParameters());
}

int UnitRootDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kUnitRootTestsWizard, context, topic);
}

void RunUnitRootWizard(WindowHost& host) { RunWizardDialog<UnitRootDialogClass>(host); }
