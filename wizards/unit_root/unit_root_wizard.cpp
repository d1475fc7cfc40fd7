#include "wizards/unit_root/unit_root_wizard.h"

#include <algorithm>

#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/framework/help_contexts.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/unit_root/unit_root_template.h"

namespace {

constexpr const char* kUnitRootHelpTopic = "dialogunitrootswizard";

constexpr const char* kNullChoices = "Any\nUnit Root\nStationarity";
constexpr const char* kTypeChoices = "Any\nWald\nLM\nFluctuation";
constexpr const char* kBreaksChoices = "Either\nNo Breaks\nOne or More Breaks";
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

constexpr const char* kLagMethodOptions[] = {nullptr, "METHOD=AIC", "METHOD=BIC", "METHOD=HQ", "METHOD=GTOS"};
constexpr const char* kBreakOptions[] = {"BREAK=INTERCEPT", "BREAK=TREND", "BREAK=BOTH"};

bool OneBreakRow(int row) { return row == kZivotAndrewsRow || row == kLumsdainePapellRow; }

// Integer fields are written as integers: larger values are refused.
constexpr double kUnitRootCountLimit = 2147483647.0;

}  // namespace

UnitRootSettings& SavedUnitRootSettings() {
  static UnitRootSettings settings;
  return settings;
}

UnitRootDialogClass::UnitRootDialogClass(WindowHost& host)
    : WizardDialogClass(host, UnitRootDialogTemplate(), kControls) {}

UnitRootDialogClass::~UnitRootDialogClass() = default;

void UnitRootDialogClass::InitDialog() {
  const UnitRootSettings& saved = SavedUnitRootSettings();
  FillSeriesCombo(kSeries);
  AddComboItems(kNullFilter, kNullChoices);
  AddComboItems(kTypeFilter, kTypeChoices);
  AddComboItems(kBreaksFilter, kBreaksChoices);
  SetComboSelection(kNullFilter, saved.nullFilter);
  SetComboSelection(kTypeFilter, saved.typeFilter);
  SetComboSelection(kBreaksFilter, saved.breaksFilter);

  procedures_ = std::make_unique<ProcedureSelectList>();
  AttachSelectList(kProcedures, procedures_.get());
  procedures_->SelectRow(saved.row);
  ListContentsChanged(kProcedures);
  FillDeterministicList(saved.row, saved.code);
  AddComboItems(kLagMethod, kLagMethodChoices);
  SetComboSelection(kLagMethod, saved.lagMethod);

  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  SetFieldTextF(kLags, "%ld", saved.lags);
  SetFieldTextF(kBreaks, "%ld", saved.breaks);
  SetFieldTextF(kSignificance, "%lg", saved.significance);
  FocusControl(kSeries);
  UpdateControls();
  if (saved.breakType < GetComboCount(kBreakType)) SetComboSelection(kBreakType, saved.breakType);
}

int UnitRootDialogClass::SelectedCode() {
  const int k = GetComboSelection(kDeterministic);
  return codes_ && k >= 0 && k < static_cast<int>(codes_->size()) ? (*codes_)[static_cast<std::size_t>(k)] : -1;
}

void UnitRootDialogClass::FillDeterministicList(int row, int code) {
  codes_ = &UnitRootProcedures()[static_cast<std::size_t>(row)].codes;
  ResetCombo(kDeterministic);
  int selection = -1;
  for (std::size_t k = 0; k < codes_->size(); ++k) {
    AddComboItems(kDeterministic, DeterministicComponentText((*codes_)[k]));
    if (selection < 0 && (*codes_)[k] >= code) selection = static_cast<int>(k);
  }
  SetComboSelection(kDeterministic, selection >= 0 ? selection : static_cast<int>(codes_->size()) - 1);
}

void UnitRootDialogClass::UpdateControls() {
  const int row = procedures_->SelectedRow();
  if (row < 0) return;
  FillDeterministicList(row, std::max(SelectedCode(), 0));
  const bool breaks = OneBreakRow(row) || row == kLeeStrazicichRow;
  EnableControl(kBreakTypeLabel, breaks);
  EnableControl(kBreakType, breaks);
  const bool breakCount = row == kLeeStrazicichRow || row == kLumsdainePapellRow;
  for (const int n : {kBreaksLabel, kBreaks, kBreaksSpin}) EnableControl(n, breakCount);

  // The break types are refilled when the procedure changes, not when the
  // lag method does: a type chosen for this procedure stays chosen.
  if (breaks && row != breakTypesRow_) {
    const int previous = GetComboSelection(kBreakType);
    ResetCombo(kBreakType);
    AddComboItems(kBreakType, OneBreakRow(row) ? kOneBreakChoices : kLeeStrazicichChoices);
    const int wanted = std::max(previous, OneBreakRow(row) ? 0 : 1);
    SetComboSelection(kBreakType, std::min(wanted, GetComboCount(kBreakType) - 1));
  }
  breakTypesRow_ = breaks ? row : -1;

  const bool windowLags = row == kPhillipsPerronRow || row == kKpssRow;
  const bool lags = row != kSchmidtPhillipsRow;
  for (const int n : {kLagsLabel, kLags, kLagsSpin}) EnableControl(n, lags);
  SetFieldText(kLagsLabel, windowLags ? "Number of (Window) Lags" : "Number of (Augmenting) Lags");

  const bool selection = UnitRootProcedures()[static_cast<std::size_t>(row)].lagSelection;
  EnableControl(kLagMethodLabel, selection);
  EnableControl(kLagMethod, selection);
  const bool significance = selection && GetComboSelection(kLagMethod) == kGeneralToSpecific;
  EnableControl(kSignificanceLabel, significance);
  EnableControl(kSignificance, significance);
}

int UnitRootDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep) {
    if (control == kStartSpin || control == kEndSpin)
      SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
    else if (control == kLagsSpin)
      StepIntegerField(kLags, code, 0, kNoIntegerBound, 0);
    else if (control == kBreaksSpin)
      StepIntegerField(kBreaks, code, 0, kMostBreaks, 1);
    return 1;
  }
  if ((control == kNullFilter || control == kTypeFilter || control == kBreaksFilter) &&
      code == platform::kNotifySelChange) {
    procedures_->Filter(std::max(GetComboSelection(kNullFilter), 0), std::max(GetComboSelection(kTypeFilter), 0),
                        std::max(GetComboSelection(kBreaksFilter), 0));
    ListContentsChanged(kProcedures);
    FocusControl(kProcedures);
  } else if (control == kProcedures || control == kLagMethod) {
    UpdateControls();
  }
  return 1;
}

int UnitRootDialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin) || !RequireSelection(kSeries)) return 0;
  const int row = procedures_->SelectedRow();
  if (row < 0) {
    AlertHook("Please choose a testing procedure");
    FocusControl(kProcedures);
    return 0;
  }
  double value = 0;
  if (GetRealField(kLags, &value, kUnitRootCountLimit, false, 0) < 0) return 0;
  if (row == kLeeStrazicichRow && GetRealField(kBreaks, &value, kUnitRootCountLimit, false, 0) < 0) return 0;
  // The level is written only with the general-to-specific method: checked then.
  if (UnitRootProcedures()[static_cast<std::size_t>(row)].lagSelection &&
      GetComboSelection(kLagMethod) == kGeneralToSpecific &&
      GetRealField(kSignificance, &value, kNoNumberBound, false, 0) < 0)
    return 0;
  return 1;
}

void UnitRootDialogClass::ApplyResults() {
  StartWizardLists();
  StringArray& options = WizardOptions();
  UnitRootSettings& saved = SavedUnitRootSettings();
  AddSelectedSeries(kSeries, 1);
  AddRangeFields();

  const int row = procedures_->SelectedRow();
  const UnitRootProcedure& procedure = UnitRootProcedures()[static_cast<std::size_t>(row)];
  saved.row = row;
  saved.code = std::max(SelectedCode(), 0);
  saved.nullFilter = std::max(GetComboSelection(kNullFilter), 0);
  saved.typeFilter = std::max(GetComboSelection(kTypeFilter), 0);
  saved.breaksFilter = std::max(GetComboSelection(kBreaksFilter), 0);
  if (row == kSchmidtPhillipsRow) {
    options.AddFormat("P=%d", saved.code - 1);
  } else if (row < kSchmidtPhillipsRow) {
    if (saved.code == 0) options.Add("DET=NONE");
    if (saved.code == 2) options.Add("DET=TREND");
  }

  double value = 0;
  saved.lags = GetRealField(kLags, &value, kUnitRootCountLimit, false, 0) == 0 ? static_cast<int>(value) : 0;
  if (saved.lags > 0 && row != kSchmidtPhillipsRow) options.AddFormat("LAGS=%d", saved.lags);

  if (OneBreakRow(row)) {
    saved.breakType = std::max(GetComboSelection(kBreakType), 0);
    options.Add(kBreakOptions[std::min(saved.breakType, 2)]);
  } else if (row == kLeeStrazicichRow) {
    saved.breakType = std::max(GetComboSelection(kBreakType), 0);
    options.Add(saved.breakType == 0 ? "MODEL=CRASH" : "MODEL=BREAK");
    saved.breaks = GetRealField(kBreaks, &value, kUnitRootCountLimit, false, 0) == 0 ? static_cast<int>(value) : 0;
    options.AddFormat("BREAKS=%d", saved.breaks);
  }

  if (procedure.lagSelection) {
    saved.lagMethod = std::max(GetComboSelection(kLagMethod), 0);
    if (kLagMethodOptions[saved.lagMethod]) options.Add(kLagMethodOptions[saved.lagMethod]);
    if (saved.lagMethod == kGeneralToSpecific) {
      if (GetRealField(kSignificance, &value, kNoNumberBound, false, 0) >= 0) saved.significance = value;
      char option[64];
      FormatToBuffer(option, sizeof option, "SIGNIF=%lg", saved.significance);
      options.Add(option);
    }
  }

  WriteInstruction(procedure.procedure, &options, &WizardParameters());
}

int UnitRootDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kUnitRootHelpContext;
  *topic = kUnitRootHelpTopic;
  return 1;
}

void RunUnitRootWizard(WindowHost& host) {
  UnitRootDialogClass wizard(host);
  wizard.RunModal();
}
