/*
 * Gathers the settings of a single-equation regression in a dialog and writes them out as
 * instruction text. The method picked in the list steers the rest: UpdateControls shows the block
 * of controls that belongs to it, Validate checks that block along with the common fields, and
 * ApplyResults turns them into options and picks the instruction. List positions double as enum
 * values and as indexes into option tables, so lists, enums and tables must keep one order.
 * InitDialog loads the choices from a settings record that ApplyResults writes back. ApplyResults
 * rereads the number fields without testing the outcome, so it depends on Validate having accepted
 * them.
 */
#include "wizards/regression/linear_regression_wizard.h"

#include "core/app/window_requests.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/instrument_list.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/regression/form_template.h"
#include "wizards/regression/regression_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

using R = RegressionDialogClass;

// AR(1) methods, robust estimators and stepwise selections by list index.
enum { kHildrethLu, kCorc, kMaxl, kSearch, kPraisWinsten, kUserRho };
// Only index 1 has a number of its own, so the quantile field is enabled, checked and written for
// it alone.
enum { kLad, kQuantileRegression };
// These values index the selections table in ApplyResults: kForward is 1 and picks METHOD=FORWARD.
enum { kStepwiseBoth, kForward, kBackward };

// What the wizard keeps between runs.
struct RegressionSettings {
  int method = R::kLeastSquares;
  RobustSettings robust;
  int showOutput = 1;
  int showVcv = 0;
  int ar1Method = kHildrethLu;
  double rho = 0.5;
  int estimator = kLad;
  double quantile = 0.5;
  int selection = kStepwiseBoth;
  // The two levels start equal, which Validate accepts: it refuses only an entry level above the
  // stay level.
  double enter = 0.2;
  double stay = 0.2;
};
// Names the accessor of the record. Calling it gives a reference, so what ApplyResults assigns is
// what the next InitDialog reads.
constexpr auto& SavedRegressionSettings = SavedWizardSettings<RegressionSettings>;

// Cuts across the two tests below: GMM uses instruments and has the robust block, AR(1) with
// instruments uses them and has the AR1 block.
bool UsesInstruments(int m) { return m == R::kTwoStage || m == R::kGmm || m == R::kAr1Iv; }
// This test, Ar1Method, kRobustRegression and kStepwise split the seven methods without overlap,
// so one block shows at a time. A new method has to fall under one of them or it gets no block.
bool RobustMethod(int m) { return m == R::kLeastSquares || m == R::kTwoStage || m == R::kGmm; }
bool Ar1Method(int m) { return m == R::kAr1 || m == R::kAr1Iv; }

// Two-stage least squares and GMM end up as LINREG too. What sets them apart is the INST and
// OPTIMALWEIGHTS options that ApplyResults adds.
const char* InstructionOf(int m) {
  if (Ar1Method(m)) return "AR1";
  if (m == R::kRobustRegression) return "RREG";
  if (m == R::kStepwise) return "STWISE";
  return "LINREG";
}

}  // namespace

platform::DialogTemplate RegressionDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Univariate Linear Regressions";
  t.rect = {0, 0, 460, 255};
  // The robust, AR1, estimator and selection blocks are laid over one another from y 132 down.
  // They are readable only because UpdateControls hides all but one.
  t.controls = {
      Button(platform::kOkId, "OK", 400, 8, 52), Button(platform::kCancelId, "Cancel", 400, 26, 52), Button(kRegressionClear, "Clear Settings", 400, 44, 52),
      Label(kRegressionDependentLabel, "Dependent Variable", 8, 8, 70), DropList(kRegressionDependent, 80, 8, 110),
      Label(kRegressionMethodLabel, "Method", 200, 8, 30), DropList(kRegressionMethod, 232, 8, 160),
      Label(kRegressionSampleLabel, "Sample Start and End", 8, 26, 100), Label(kRegressionSampleNote, "(Leave Blank for Full Range)", 8, 36, 110),
      Edit(kRegressionStart, 120, 28, 60), Spin(kRegressionStartSpin, 180, 28), Edit(kRegressionEnd, 196, 28, 60), Spin(kRegressionEndSpin, 256, 28),
      Label(kRegressionSmplLabel, "SMPL Series", 8, 50, 70), Combo(kRegressionSmpl, 80, 50, 110),
      Label(kRegressionSpreadLabel, "Spread Series", 200, 50, 50), Combo(kRegressionSpread, 252, 50, 110),
      Label(kRegressionRegressorsLabel, "Explanatory Variables", 8, 68, 100), TextBox(kRegressionRegressors, 8, 80, 180, 44), Button(kRegressionEditRegressors, "...", 190, 80, 16),
      Label(kRegressionInstrumentsLabel, "Instruments", 214, 68, 100), TextBox(kRegressionInstruments, 214, 80, 180, 44), Button(kRegressionEditInstruments, "...", 396, 80, 16),
      Check(kRegressionRobust, "Robust (HAC) Standard Errors", 8, 132, 150),
      Label(kRegressionLagsLabel, "Lags/Bandwidth", 8, 146, 70), Edit(kRegressionLags, 80, 146, 40),
      Label(kRegressionWindowLabel, "Lag Window Type", 130, 146, 64), DropList(kRegressionWindow, 196, 146, 110),
      Label(kRegressionAr1Label, "AR1 Method", 8, 132, 70), DropList(kRegressionAr1Method, 80, 132, 130),
      Label(kRegressionRhoLabel, "Input Value", 8, 148, 70), Edit(kRegressionRho, 80, 148, 50),
      Label(kRegressionEstimatorLabel, "Estimator", 8, 132, 70), DropList(kRegressionEstimator, 80, 132, 150),
      Label(kRegressionQuantileLabel, "Quantile", 8, 148, 70), Edit(kRegressionQuantile, 80, 148, 50),
      Label(kRegressionSelectionLabel, "Selection Method", 8, 132, 70), DropList(kRegressionSelection, 80, 132, 150),
      Label(kRegressionEnterLabel, "Sig Level to Enter", 8, 148, 70), Edit(kRegressionEnter, 80, 148, 50),
      Label(kRegressionStayLabel, "Sig Level to Stay", 140, 148, 64), Edit(kRegressionStay, 206, 148, 50),
      Label(kRegressionResidualsLabel, "Residuals To", 8, 176, 70), Combo(kRegressionResiduals, 80, 176, 110),
      Check(kRegressionShowOutput, "Show Standard Output", 8, 196, 120), Check(kRegressionShowVcv, "Show VCV of Coefficients", 140, 196, 120),
      Label(kRegressionDefineLabel, "Define Equation", 8, 214, 70), Edit(kRegressionDefine, 80, 214, 80),
  };
  return t;
}

RegressionDialogClass::RegressionDialogClass(WindowHost& host)
    : RegressionFormDialog(host, RegressionDialogTemplate(), kRegressionControls,
                           {kRegressionDependent, kRegressionStartSpin, kRegressionEndSpin, kRegressionSmpl, kRegressionRegressors, kRegressionEditRegressors}),
      robust_(*this, {kRegressionRobust, kRegressionLagsLabel, kRegressionLags, kRegressionWindowLabel, kRegressionWindow}, SavedRegressionSettings().robust) {}

int RegressionDialogClass::Method() { return GetComboSelection(kRegressionMethod); }

void RegressionDialogClass::InitDialog() {
  const RegressionSettings& s = SavedRegressionSettings();
  // The items must follow the method enum of the class, since Method() returns the bare list
  // position: the third item is read as kGmm, which is 2.
  AddComboItems(kRegressionMethod,
                "Least Squares\nTwo Stage Least Squares\nGMM (IV with Optimal Weights)\nAR(1) Regression\n"
                "AR(1)-Instrumental Variables\nRobust Regression\nStepwise Regression");
  AddComboItems(kRegressionAr1Method,
                "Grid Search(Hildreth-Lu)\nIterated (CORC/Fair)\nML-Iterated\nML-Grid Search\n"
                "Iterated (Prais-Winsten)\nUser Input");
  AddComboItems(kRegressionEstimator, "LAD (Least Absolute Deviations)\nQuantile Regression");
  AddComboItems(kRegressionSelection, "Stepwise (Forward & Backward)\nForward\nBackward");
  FillComboFromEnumerator(kRegressionSpread, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kRegressionResiduals, SeriesNameEnumerator, nullptr);
  // Selections come after the lists are filled, because a position can be picked only once its
  // item exists.
  SetComboSelection(kRegressionMethod, s.method);
  SetComboSelection(kRegressionAr1Method, s.ar1Method);
  SetComboSelection(kRegressionEstimator, s.estimator);
  SetComboSelection(kRegressionSelection, s.selection);
  robust_.Init();
  SetCheck(kRegressionShowOutput, s.showOutput);
  SetCheck(kRegressionShowVcv, s.showVcv);
  // The numbers are filled in whatever the method is, so a block shown later already holds its
  // last accepted value or the default.
  SetFieldTextF(kRegressionEnter, "%lg", s.enter);
  SetFieldTextF(kRegressionStay, "%lg", s.stay);
  SetFieldTextF(kRegressionRho, "%lg", s.rho);
  SetFieldTextF(kRegressionQuantile, "%lg", s.quantile);
  InitForm();
  instruments_.Clear();
  // The instruments come from InstrumentList(), not from the settings record. When that list is
  // empty, the cleared instruments_ is still written to the field.
  const std::vector<RegressorTerm>& instruments = InstrumentList();
  if (!instruments.empty()) instruments_.SetFromPairs(TermPairs(instruments.data(), instruments.size()));
  SetRegressorField(kRegressionInstruments, instruments_);
  // Comes last because it reads the selections and the check mark set above.
  UpdateControls();
}

// Works in two passes: the loops show and enable whole blocks, then the tests at the end disable
// single controls inside the block on show. The order can't be turned round, since the loops would
// enable those controls again.
void RegressionDialogClass::UpdateControls() {
  const int m = Method();
  robust_.Show(RobustMethod(m));
  // Counts through the dialog numbers, here 29 to 32, so the controls of a block must stay
  // adjacent in the enum. A control numbered in between would appear and vanish with the block.
  for (int n = kRegressionAr1Label; n <= kRegressionRho; ++n) {
    SetControlShown(n, Ar1Method(m));
    EnableControl(n, Ar1Method(m));
  }
  for (int n = kRegressionEstimatorLabel; n <= kRegressionQuantile; ++n) {
    SetControlShown(n, m == kRobustRegression);
    EnableControl(n, m == kRobustRegression);
  }
  for (int n = kRegressionSelectionLabel; n <= kRegressionStay; ++n) {
    SetControlShown(n, m == kStepwise);
    EnableControl(n, m == kStepwise);
  }
  // Instruments are disabled but not hidden: their box shares its place with no other control.
  for (int n = kRegressionInstrumentsLabel; n <= kRegressionEditInstruments; ++n) EnableControl(n, UsesInstruments(m));
  // AR1 refuses SPREAD, so the wizard never offers it there.
  EnableControl(kRegressionSpreadLabel, !Ar1Method(m));
  EnableControl(kRegressionSpread, !Ar1Method(m));
  if (RobustMethod(m)) {
    // GMM is robust by its weights: the box is on and stays so.
    if (m == kGmm) SetCheck(kRegressionRobust, 1);
    EnableControl(kRegressionRobust, m != kGmm);
    // Follows the GMM case above, so that the box already carries its forced mark when the block
    // is enabled by it.
    robust_.EnableByCheck();
  }
  if (Ar1Method(m)) {
    // Rho is an input only for the last choice, "User Input"; the other choices estimate it.
    const bool user = GetComboSelection(kRegressionAr1Method) == kUserRho;
    EnableControl(kRegressionRhoLabel, user);
    EnableControl(kRegressionRho, user);
  }
  if (m == kRobustRegression) {
    const bool quantile = GetComboSelection(kRegressionEstimator) == kQuantileRegression;
    EnableControl(kRegressionQuantileLabel, quantile);
    EnableControl(kRegressionQuantile, quantile);
  }
  // Forward selection never drops a variable, so it has no use for a stay level; backward
  // selection never adds one, so it needs no entry level. With both directions the two fields stay
  // enabled from the loop above.
  if (m == kStepwise) {
    const int selection = GetComboSelection(kRegressionSelection);
    EnableControl(kRegressionStayLabel, selection != kForward);
    EnableControl(kRegressionStay, selection != kForward);
    EnableControl(kRegressionEnterLabel, selection != kBackward);
    EnableControl(kRegressionEnter, selection != kBackward);
  }
}

// Changes the dialog and instruments_ but does not assign the settings record here; the method is
// saved only when ApplyResults runs.
void RegressionDialogClass::ClearSettings() {
  SetComboSelection(kRegressionMethod, kLeastSquares);
  SetCheck(kRegressionRobust, 0);
  SetCheck(kRegressionShowOutput, 1);
  ClearForm();
  ClearCombo(kRegressionResiduals);
  ClearCombo(kRegressionSpread);
  instruments_.RemoveItems(1);
  SetRegressorField(kRegressionInstruments, instruments_);
  // Needed because the method was set from code: the block on show must change to that of least
  // squares.
  UpdateControls();
}

int RegressionDialogClass::OnControl(int control, int message, int code) {
  // The shared form sees each event first. A nonzero result means it dealt with the control, and
  // the switch is skipped.
  if (FormControl(control, message, code)) return 1;
  switch (control) {
    case kRegressionClear: ClearSettings(); break;
    case kRegressionEditInstruments: EditRegressors(kRegressionInstruments, instruments_); break;
    case kRegressionRobust:
      // The mark has to be flipped by hand, and before UpdateControls, which enables the lag
      // fields by the new state.
      ToggleCheck(kRegressionRobust);
      UpdateControls();
      break;
    // Each of these lists decides which fields are in use, so a new choice in one of them
    // recomputes the whole layout.
    case kRegressionMethod:
    case kRegressionAr1Method:
    case kRegressionEstimator:
    case kRegressionSelection: UpdateControls(); break;
    case kRegressionShowOutput:
    case kRegressionShowVcv: ToggleCheck(control); break;
    default: break;
  }
  return 1;
}

// Stops at the first field that fails and returns 0; 1 means that every check passed. Fields of
// methods other than the chosen one are mostly left unchecked, so a stale number in a hidden block
// doesn't hold up the user.
int RegressionDialogClass::Validate() {
  const int m = Method();
  if (!CheckDependent() || !CheckDates() || !CheckRegressors()) return 0;
  if (UsesInstruments(m) && !ReadRegressorField(kRegressionInstruments, instruments_)) return 0;
  if (RobustMethod(m) && !robust_.Check()) return 0;
  if (!GetVariableNameField(kRegressionDefine, typeid_::kEquation, 0) || !GetNewNameField(kRegressionResiduals, 0)) return 0;
  // Takes numbers that are only being checked; ApplyResults reads the fields again.
  double value = 0;
  if (Ar1Method(m)) {
    const int ar1 = GetComboSelection(kRegressionAr1Method);
    // With instruments this leaves Hildreth-Lu, CORC and a typed rho. The "maximum likelihood" of
    // the message covers both kMaxl and kSearch.
    if (m == kAr1Iv && (ar1 == kMaxl || ar1 == kSearch || ar1 == kPraisWinsten)) {
      Requests().Alert("With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method");
      FocusControl(kRegressionAr1Method);
      return 0;
    }
    if (ar1 == kUserRho && GetRealField(kRegressionRho, &value, 1, true, -1) < 0) return 0;
  }
  if (m == kRobustRegression && GetComboSelection(kRegressionEstimator) == kQuantileRegression &&
      GetRealField(kRegressionQuantile, &value, 1, true, 0) < 0)
    return 0;
  if (m == kStepwise) {
    const int selection = GetComboSelection(kRegressionSelection);
    double enter = 0, stay = 0;
    if (selection != kForward && GetRealField(kRegressionStay, &stay, 1, true, 0) < 0) return 0;
    if (selection != kBackward && GetRealField(kRegressionEnter, &enter, 1, true, 0) < 0) return 0;
    // With entry at 0.3 and stay at 0.2, a variable of significance 0.25 would be let in, dropped
    // and let in again without end. Equal levels pass. One-way selections skip the test, since one
    // of the two numbers was never read and is still 0.
    if (selection == kStepwiseBoth && enter > stay) {
      Requests().Alert("Sig Level to Stay must be >= Sig Level to Enter");
      SelectFieldText(kRegressionEnter, 0, 32767);
      FocusControl(kRegressionEnter);
      return 0;
    }
  }
  return CheckExpressionField(kRegressionSmpl) && CheckExpressionField(kRegressionSpread);
}

void RegressionDialogClass::ApplyResults() {
  RegressionSettings& s = SavedRegressionSettings();
  StartWizardLists();
  const int m = Method();
  s.method = m;
  // Comes before the first line is written, which may be INSTRUMENTS, and not just before the
  // regression itself.
  BeginInsertion();
  if (UsesInstruments(m)) {
    // WizardParameters() serves two lines in turn: it holds the instruments for the INSTRUMENTS
    // line here, and is cleared below before the regression's own parameters go in.
    instruments_.AppendTextsTo(WizardParameters());
    WriteInstructionLine("INSTRUMENTS", nullptr, &WizardParameters(), 0);
    WizardOptions().Add("INST");
  }
  if (m == kGmm) WizardOptions().Add("OPTIMALWEIGHTS");
  AddFieldOption(kRegressionSmpl, "SMPL=");
  if (!Ar1Method(m)) AddFieldOption(kRegressionSpread, "SPREAD=");
  if (Ar1Method(m)) {
    // The choices and numbers of the AR1, estimator and selection blocks are saved only when their
    // method ran. After a least squares run the last rho is still there for the next AR1.
    s.ar1Method = GetComboSelection(kRegressionAr1Method);
    // Indexed by the AR1 list position. kUserRho, 5, lies just past the end, so it is handled
    // first and written as RHO=, for example RHO=0.5.
    static const char* const methods[] = {"METHOD=HILU", "METHOD=CORC", "METHOD=MAXL", "METHOD=SEARCH",
                                          "METHOD=PW"};
    if (s.ar1Method == kUserRho) {
      GetRealField(kRegressionRho, &s.rho, 1, true, -1);
      AddNumberOption("RHO=%lg", s.rho);
    } else if (s.ar1Method >= kHildrethLu && s.ar1Method < kUserRho) {
      WizardOptions().Add(methods[s.ar1Method]);
    }
  }
  if (m == kRobustRegression) {
    s.estimator = GetComboSelection(kRegressionEstimator);
    // LAD adds no METHOD option; the quantile estimator needs both the method and its number.
    if (s.estimator == kQuantileRegression) {
      GetRealField(kRegressionQuantile, &s.quantile, 1, true, 0);
      WizardOptions().Add("METHOD=QUANTILE");
      AddNumberOption("QUANTILE=%lg", s.quantile);
    }
  }
  if (m == kStepwise) {
    s.selection = GetComboSelection(kRegressionSelection);
    static const char* const selections[] = {"METHOD=STEPWISE", "METHOD=FORWARD", "METHOD=BACKWARD"};
    if (s.selection >= kStepwiseBoth && s.selection <= kBackward) WizardOptions().Add(selections[s.selection]);
    // The same conditions as in UpdateControls and Validate. They must agree, or a level could be
    // written that was never checked.
    if (s.selection != kForward) {
      GetRealField(kRegressionStay, &s.stay, 1, true, 0);
      AddNumberOption("SLSTAY=%lg", s.stay);
    }
    if (s.selection != kBackward) {
      GetRealField(kRegressionEnter, &s.enter, 1, true, 0);
      AddNumberOption("SLENTER=%lg", s.enter);
    }
  }
  if (RobustMethod(m)) robust_.AddOptions(m != kGmm);
  s.showOutput = IsChecked(kRegressionShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  s.showVcv = IsChecked(kRegressionShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  AddTargetOption(kRegressionDefine, "DEFINE");
  // Removes the instruments put in for the INSTRUMENTS line, which would otherwise lead the
  // parameters of the regression.
  WizardParameters().Clear();
  // Parameters go by position, so the dependent variable and range must be added before the
  // residuals.
  AddDependentAndRange(0);
  AddTargetParameter(kRegressionResiduals);
  FinishRegression(InstructionOf(m));
}

int RegressionDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kLinearRegressionsWizard, context, topic);
}

void RunLinearRegressionWizard(WindowHost& host) { RunWizardDialog<RegressionDialogClass>(host); }
