/*
 * Gathers the settings of a panel regression in a dialog and writes them as one PREG instruction.
 * The method, the effects and the way of estimating variance components together decide which
 * fields are shown, checked and written, so UpdateControls, Validate and ApplyResults test the
 * same conditions and must be changed together. Method_ remembers the last method seen, which lets
 * OnControl notice a new one and put a constant among the regressors if that method needs it. List
 * choices pass between runs through a settings record that InitDialog reads and ApplyResults
 * writes.
 */
#include "wizards/regression/preg_wizard.h"

#include <string>

#include "core/text/string_helpers.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/regression/form_template.h"
#include "wizards/regression/regression_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

using P = PRegDialogClass;

// The ways of estimating the variance components.
struct VarianceComponents {
  // Also the text of the list entry: InitDialog adds the rows in table order, so the list position
  // is the row index.
  const char* item;
  const char* vcomp;  // the VCOMP value; null: none written
  bool inputValues;   // the three variances are typed in
  bool corrections;   // a correction may be chosen
};
// The saved choice is a row index too, so kWansbeekKapteyn must be adjusted if rows are moved.
// Only rows with inputValues false reach the VCOMP= code.
const VarianceComponents kComponentRows[] = {
    {"Input", nullptr, true, false},
    {"Wansbeek-Kapteyn", nullptr, false, true},
    {"Swamy-Arora", "SA", false, true},
    {"Wallace-Hussain", "WH", false, true},
    {"Maximum Likelihood", "ML", false, false},
    {"Greene(textbook)", "GREENE", false, false},
    {"Wooldridge(textbook)", "WOOLDRIDGE", false, false},
};
constexpr int kComponentCount = static_cast<int>(sizeof kComponentRows / sizeof kComponentRows[0]);
constexpr int kWansbeekKapteyn = 1;

// Indexed by the method list position, in the order of the items InitDialog adds: "Between" is at
// 4 and gives METHOD=BETWEEN.
const char* const kMethodOptions[] = {"METHOD=FIXED", "METHOD=RANDOM", "METHOD=FD",
                                      "METHOD=SUR",   "METHOD=BETWEEN", "METHOD=POOLED"};
const char* const kEffectOptions[] = {"EFFECTS=INDIV", "EFFECTS=TIME", "EFFECTS=BOTH"};
// The CORRECT value by corrections choice; null: none written.
const char* const kCorrectionValues[] = {nullptr, "DEGREES", "NONE"};

// Holds list positions and check marks only. The three typed variances are not kept, so they have
// to be entered again for each run.
struct PregSettings {
  int method = P::kFixed;
  int effects = P::kIndividualEffects;
  int components = kWansbeekKapteyn;
  int corrections = 0;
  int showOutput = 1;
  int showVcv = 0;
};
constexpr auto& SavedPregSettings = SavedWizardSettings<PregSettings>;

// Gives null for a position outside the table, such as a negative one, and callers test for it
// before reading the row.
const VarianceComponents* ComponentsRow(int v) { return v >= 0 && v < kComponentCount ? &kComponentRows[v] : nullptr; }

// Random effects, the between and the pooled regressions estimate an
// intercept: without CONSTANT among the regressors they fit another model.
// Fixed effects and first differences remove it themselves.
bool MethodNeedsConstant(int method) {
  return method == P::kRandomEffects || method == P::kBetween || method == P::kPooled;
}

// Whether a regressor text names series 0, in any case and with any lags.
bool NamesConstant(const std::string& text) {
  // Walks the text word by word. In "X{0 1} constant" the words are X, "1}" and constant, and the
  // last one matches. A lag list with blanks inside is split into pieces, which does no harm as
  // they are just compared.
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
    // The brace ends the word as well, so CONSTANT{1} is compared as CONSTANT. A longer name such
    // as CONSTANT2 doesn't match.
    const std::size_t end = text.find_first_of(" \t\r\n{", at);
    const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (CompareNoCase(word.c_str(), "CONSTANT") == 0) return true;
    // Skips to the blank after the word, past a brace if there is one. The search starts on a
    // nonblank character, so each round moves forward and the loop ends.
    at = text.find_first_of(" \t\r\n", at);
    if (at == std::string::npos) break;
  }
  return false;
}

}  // namespace

platform::DialogTemplate PRegDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Panel Regression Wizard";
  t.rect = {0, 0, 480, 210};
  t.controls = {
      Button(platform::kOkId, "OK", 420, 8, 52), Button(platform::kCancelId, "Cancel", 420, 26, 52), Button(kPRegClear, "Clear Settings", 420, 44, 52),
      Label(kPRegDependentLabel, "Dependent Variable", 8, 8, 70), DropList(kPRegDependent, 80, 8, 110),
      Label(kPRegMethodLabel, "Method", 200, 8, 30), DropList(kPRegMethod, 232, 8, 110),
      Label(kPRegEffectsLabel, "Effects", 200, 26, 30), DropList(kPRegEffects, 232, 26, 110),
      Label(kPRegSampleLabel, "Sample Start and End", 8, 44, 100), Label(kPRegSampleNote, "(Leave Blank for Full Range)", 8, 54, 110),
      Edit(kPRegStart, 120, 46, 60), Spin(kPRegStartSpin, 180, 46), Edit(kPRegEnd, 196, 46, 60), Spin(kPRegEndSpin, 256, 46),
      Label(kPRegRegressorsLabel, "Explanatory Variables", 8, 68, 100), TextBox(kPRegRegressors, 8, 80, 250, 44), Button(kPRegEditRegressors, "...", 260, 80, 16),
      Label(kPRegSmplLabel, "SMPL Series", 8, 130, 70), Combo(kPRegSmpl, 80, 130, 110),
      Label(kPRegResidualsLabel, "Residuals To", 200, 130, 50), Combo(kPRegResiduals, 252, 130, 110),
      Label(kPRegComponentsLabel, "Variance Components by", 286, 68, 90), DropList(kPRegComponents, 376, 68, 96),
      Label(kPRegCorrectionsLabel, "Corrections", 286, 86, 90), DropList(kPRegCorrections, 376, 86, 96),
      Label(kPRegRandomLabel, "Random", 286, 104, 90), Edit(kPRegRandom, 376, 104, 50),
      Label(kPRegIndividualLabel, "Individual", 8, 150, 40), Edit(kPRegIndividual, 50, 150, 50),
      Label(kPRegTimeLabel, "Time", 110, 150, 30), Edit(kPRegTime, 142, 150, 50),
      Check(kPRegShowOutput, "Show Standard Output", 8, 176, 120), Check(kPRegShowVcv, "Show VCV of Coefficients", 140, 176, 120),
  };
  return t;
}

PRegDialogClass::PRegDialogClass(WindowHost& host)
    : RegressionFormDialog(host, PRegDialogTemplate(), kPRegControls,
                           {kPRegDependent, kPRegStartSpin, kPRegEndSpin, kPRegSmpl, kPRegRegressors, kPRegEditRegressors}) {}

void PRegDialogClass::InitDialog() {
  const PregSettings& s = SavedPregSettings();
  AddComboItems(kPRegMethod, "Fixed Effects\nRandom Effects\nFirst Differences\nSUR\nBetween\nPooled");
  AddComboItems(kPRegEffects, "Individual\nTime\nBoth Indiv & Time");
  AddComboItems(kPRegCorrections, "Full regressors\nDegrees only\nNone");
  // One call per row, so that the list can't differ from the table that ApplyResults looks up.
  for (const VarianceComponents& row : kComponentRows) AddComboItems(kPRegComponents, row.item);
  FillComboFromEnumerator(kPRegResiduals, SeriesNameEnumerator, nullptr);
  SetComboSelection(kPRegMethod, s.method);
  SetComboSelection(kPRegEffects, s.effects);
  SetComboSelection(kPRegComponents, s.components);
  SetComboSelection(kPRegCorrections, s.corrections);
  SetCheck(kPRegShowOutput, s.showOutput);
  SetCheck(kPRegShowVcv, s.showVcv);
  InitForm();
  // Set to the method just selected, so the first event doesn't count as a change of method.
  method_ = s.method;
  // Runs after the method is selected and InitForm is done, since it reads both the method list
  // and the regressor field.
  AddNeededConstant();
  UpdateControls();
}

// The regressors the method chosen needs: the constant leads the list when
// the method estimates one and the list lacks it.
void PRegDialogClass::AddNeededConstant() {
  const std::string text = FieldText(kPRegRegressors);
  // Adds nothing when the constant is already named, so going from random effects to pooled
  // doesn't put in a second one.
  if (!MethodNeedsConstant(GetComboSelection(kPRegMethod)) || NamesConstant(text)) return;
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::string constant = SeriesByNumber(0) ? SeriesByNumber(0)->DisplayName() : "CONSTANT";
  // Leading blanks are dropped: "  GDP CPI" becomes "CONSTANT GDP CPI" if series 0 displays as
  // CONSTANT. An empty or blank field gets the constant alone.
  SetFieldText(kPRegRegressors, first == std::string::npos ? constant.c_str() : (constant + " " + text.substr(first)).c_str());
}

void PRegDialogClass::UpdateControls() {
  const int m = GetComboSelection(kPRegMethod);
  const int e = GetComboSelection(kPRegEffects);
  const VarianceComponents* row = ComponentsRow(GetComboSelection(kPRegComponents));
  const bool random = m == kRandomEffects;
  // The variances are typed in only for random effects with the "Input" row. If no row is found,
  // the variance and correction fields stay hidden.
  const bool input = random && row && row->inputValues;
  // Each entry stands for a label and the control numbered one above it, which the loop below
  // relies on. With typed variances and time effects, for example, Random and Time are shown and
  // Individual is hidden.
  const struct {
    int label;
    bool on;
  } pairs[] = {
      {kPRegEffectsLabel, m == kFixed || random},
      {kPRegComponentsLabel, random},
      {kPRegCorrectionsLabel, random && row && row->corrections},
      {kPRegRandomLabel, input},
      {kPRegIndividualLabel, input && e != kTimeEffects},
      {kPRegTimeLabel, input && e != kIndividualEffects},
  };
  for (const auto& pair : pairs)
    for (const int n : {pair.label, pair.label + 1}) {
      SetControlShown(n, pair.on);
      EnableControl(n, pair.on);
    }
}

// Method and effects return to those of the last accepted run, or to the defaults before any:
// after a Between run, clearing selects Between again.
void PRegDialogClass::ClearSettings() {
  SetComboSelection(kPRegMethod, SavedPregSettings().method);
  // Keeps method_ in step with the list, so the comparison that follows in OnControl finds no
  // change.
  method_ = SavedPregSettings().method;
  SetComboSelection(kPRegEffects, SavedPregSettings().effects);
  SetCheck(kPRegShowOutput, 1);
  ClearForm();
  ClearCombo(kPRegResiduals);
  UpdateControls();
}

int PRegDialogClass::OnControl(int control, int message, int code) {
  // An event the form has handled still goes on to the method check and UpdateControls below, as
  // there is no early return.
  if (!FormControl(control, message, code)) {
    if (control == kPRegClear) ClearSettings();
    if (control == kPRegShowOutput || control == kPRegShowVcv) ToggleCheck(control);
  }
  // Compares methods instead of looking at which control sent the event. The constant is therefore
  // added once per change: a user who deletes it afterwards doesn't get it back with the next
  // keystroke.
  if (GetComboSelection(kPRegMethod) != method_) {
    method_ = GetComboSelection(kPRegMethod);
    AddNeededConstant();
  }
  UpdateControls();
  return 1;
}

int PRegDialogClass::Validate() {
  if (!CheckDependent() || !GetNewNameField(kPRegResiduals, 0) || !CheckDates() || !CheckSmpl() || !CheckRegressors())
    return 0;
  const VarianceComponents* row = ComponentsRow(GetComboSelection(kPRegComponents));
  // Only random effects with typed variances have numbers to check, so the other cases are done
  // here.
  if (GetComboSelection(kPRegMethod) != kRandomEffects || !row || !row->inputValues) return 1;
  const int e = GetComboSelection(kPRegEffects);
  double value = 0;
  if (GetRealField(kPRegRandom, &value, kNoNumberBound, true, 0) < 0) return 0;
  // Time effects have no individual component and individual effects have no time component; with
  // both, all three variances are required.
  if (e != kTimeEffects && GetRealField(kPRegIndividual, &value, kNoNumberBound, true, 0) < 0) return 0;
  if (e != kIndividualEffects && GetRealField(kPRegTime, &value, kNoNumberBound, true, 0) < 0) return 0;
  return 1;
}

void PRegDialogClass::ApplyResults() {
  PregSettings& s = SavedPregSettings();
  StartWizardLists();
  s.method = GetComboSelection(kPRegMethod);
  s.effects = GetComboSelection(kPRegEffects);
  s.components = GetComboSelection(kPRegComponents);
  s.corrections = GetComboSelection(kPRegCorrections);
  // The range test guards the table lookup: a list without a valid choice adds no METHOD option.
  if (s.method >= kFixed && s.method <= kPooled) WizardOptions().Add(kMethodOptions[s.method]);
  // Null when the position is out of range, which the test before the option is added allows for.
  const char* effects = s.effects >= kIndividualEffects && s.effects <= kBothEffects ? kEffectOptions[s.effects] : nullptr;
  if (s.method == kRandomEffects) {
    const VarianceComponents* row = ComponentsRow(s.components);
    if (row && row->inputValues) {
      double value = 0;
      // The outcome isn't tested: this relies on Validate having accepted the same field with the
      // same bounds.
      GetRealField(kPRegRandom, &value, kNoNumberBound, true, 0);
      AddNumberOption("VRANDOM=%lg", value);
      if (s.effects != kTimeEffects) {
        GetRealField(kPRegIndividual, &value, kNoNumberBound, true, 0);
        AddNumberOption("VINDIV=%lg", value);
      }
      if (s.effects != kIndividualEffects) {
        GetRealField(kPRegTime, &value, kNoNumberBound, true, 0);
        AddNumberOption("VTIME=%lg", value);
      }
    } else if (row) {
      // Wansbeek-Kapteyn has a null vcomp, so no VCOMP option stands for it, just as "Full
      // regressors" writes no CORRECT.
      AddWizardOption(row->vcomp, "VCOMP=");
      if (row->corrections && s.corrections >= 0 && s.corrections < 3)
        AddWizardOption(kCorrectionValues[s.corrections], "CORRECT=");
    }
  }
  // The other methods write no effects even though the list keeps its choice, which matches the
  // hidden field.
  if ((s.method == kFixed || s.method == kRandomEffects) && effects) WizardOptions().Add(effects);
  s.showOutput = IsChecked(kPRegShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  AddFieldOption(kPRegSmpl, "SMPL=");
  s.showVcv = IsChecked(kPRegShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  WizardParameters().Clear();
  AddDependentAndRange(1);
  AddTargetParameter(kPRegResiduals);
  // PREG is the only line this wizard writes, so the insertion can begin here, after the options
  // and parameters are complete.
  BeginInsertion();
  FinishRegression("PREG");
}

int PRegDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kPanelDataWizard, context, topic);
}

void RunPRegWizard(WindowHost& host) { RunWizardDialog<PRegDialogClass>(host); }
