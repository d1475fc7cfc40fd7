#include "wizards/regression/linear_regression_wizard.h"

#include "core/app/framework_hooks.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "language/values/instrument_list.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/regression/form_template.h"

namespace {

using R = RegressionDialogClass;

// AR(1) methods, robust estimators and stepwise selections by list index.
enum { kHildrethLu, kCorc, kMaxl, kSearch, kPraisWinsten, kUserRho };
enum { kLad, kQuantileRegression };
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
  double enter = 0.2;
  double stay = 0.2;
};
RegressionSettings& SavedRegressionSettings() {
  static RegressionSettings settings;
  return settings;
}

bool UsesInstruments(int m) { return m == R::kTwoStage || m == R::kGmm || m == R::kAr1Iv; }
bool RobustMethod(int m) { return m == R::kLeastSquares || m == R::kTwoStage || m == R::kGmm; }
bool Ar1Method(int m) { return m == R::kAr1 || m == R::kAr1Iv; }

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
  t.controls = {
      Button(1, "OK", 400, 8, 52), Button(2, "Cancel", 400, 26, 52), Button(3, "Clear Settings", 400, 44, 52),
      Label(4, "Dependent Variable", 8, 8, 70), DropList(5, 80, 8, 110),
      Label(6, "Method", 200, 8, 30), DropList(7, 232, 8, 160),
      Label(8, "Sample Start and End", 8, 26, 100), Label(9, "(Leave Blank for Full Range)", 8, 36, 110),
      Edit(10, 120, 28, 60), Spin(11, 180, 28), Edit(12, 196, 28, 60), Spin(13, 256, 28),
      Label(14, "SMPL Series", 8, 50, 70), Combo(15, 80, 50, 110),
      Label(16, "Spread Series", 200, 50, 50), Combo(17, 252, 50, 110),
      Label(18, "Explanatory Variables", 8, 68, 100), TextBox(19, 8, 80, 180, 44), Button(20, "...", 190, 80, 16),
      Label(21, "Instruments", 214, 68, 100), TextBox(22, 214, 80, 180, 44), Button(23, "...", 396, 80, 16),
      Check(24, "Robust (HAC) Standard Errors", 8, 132, 150),
      Label(25, "Lags/Bandwidth", 8, 146, 70), Edit(26, 80, 146, 40),
      Label(27, "Lag Window Type", 130, 146, 64), DropList(28, 196, 146, 110),
      Label(29, "AR1 Method", 8, 132, 70), DropList(30, 80, 132, 130),
      Label(31, "Input Value", 8, 148, 70), Edit(32, 80, 148, 50),
      Label(33, "Estimator", 8, 132, 70), DropList(34, 80, 132, 150),
      Label(35, "Quantile", 8, 148, 70), Edit(36, 80, 148, 50),
      Label(37, "Selection Method", 8, 132, 70), DropList(38, 80, 132, 150),
      Label(39, "Sig Level to Enter", 8, 148, 70), Edit(40, 80, 148, 50),
      Label(41, "Sig Level to Stay", 140, 148, 64), Edit(42, 206, 148, 50),
      Label(43, "Residuals To", 8, 176, 70), Combo(44, 80, 176, 110),
      Check(45, "Show Standard Output", 8, 196, 120), Check(46, "Show VCV of Coefficients", 140, 196, 120),
      Label(47, "Define Equation", 8, 214, 70), Edit(48, 80, 214, 80),
  };
  return t;
}

RegressionDialogClass::RegressionDialogClass(WindowHost& host)
    : RegressionFormDialog(host, RegressionDialogTemplate(), kControls,
                           {kDependent, kStartSpin, kEndSpin, kSmpl, kRegressors, kEditRegressors}),
      robust_(*this, {kRobust, kLagsLabel, kLags, kWindowLabel, kWindow}, SavedRegressionSettings().robust) {}

int RegressionDialogClass::Method() { return GetComboSelection(kMethod); }

void RegressionDialogClass::InitDialog() {
  const RegressionSettings& s = SavedRegressionSettings();
  AddComboItems(kMethod,
                "Least Squares\nTwo Stage Least Squares\nGMM (IV with Optimal Weights)\nAR(1) Regression\n"
                "AR(1)-Instrumental Variables\nRobust Regression\nStepwise Regression");
  AddComboItems(kAr1Method,
                "Grid Search(Hildreth-Lu)\nIterated (CORC/Fair)\nML-Iterated\nML-Grid Search\n"
                "Iterated (Prais-Winsten)\nUser Input");
  AddComboItems(kEstimator, "LAD (Least Absolute Deviations)\nQuantile Regression");
  AddComboItems(kSelection, "Stepwise (Forward & Backward)\nForward\nBackward");
  FillComboFromEnumerator(kSpread, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kResiduals, SeriesNameEnumerator, nullptr);
  SetComboSelection(kMethod, s.method);
  SetComboSelection(kAr1Method, s.ar1Method);
  SetComboSelection(kEstimator, s.estimator);
  SetComboSelection(kSelection, s.selection);
  robust_.Init();
  SetCheck(kShowOutput, s.showOutput);
  SetCheck(kShowVcv, s.showVcv);
  SetFieldTextF(kEnter, "%lg", s.enter);
  SetFieldTextF(kStay, "%lg", s.stay);
  SetFieldTextF(kRho, "%lg", s.rho);
  SetFieldTextF(kQuantile, "%lg", s.quantile);
  InitForm();
  instruments_.Clear();
  const std::vector<RegressorTerm>& instruments = InstrumentList();
  if (!instruments.empty()) instruments_.SetFromPairs(TermPairs(instruments.data(), instruments.size()));
  SetRegressorField(kInstruments, instruments_);
  UpdateControls();
}

void RegressionDialogClass::UpdateControls() {
  const int m = Method();
  robust_.Show(RobustMethod(m));
  for (int n = kAr1Label; n <= kRho; ++n) {
    SetControlShown(n, Ar1Method(m));
    EnableControl(n, Ar1Method(m));
  }
  for (int n = kEstimatorLabel; n <= kQuantile; ++n) {
    SetControlShown(n, m == kRobustRegression);
    EnableControl(n, m == kRobustRegression);
  }
  for (int n = kSelectionLabel; n <= kStay; ++n) {
    SetControlShown(n, m == kStepwise);
    EnableControl(n, m == kStepwise);
  }
  for (int n = kInstrumentsLabel; n <= kEditInstruments; ++n) EnableControl(n, UsesInstruments(m));
  // AR1 refuses SPREAD, so the wizard never offers it there.
  EnableControl(kSpreadLabel, !Ar1Method(m));
  EnableControl(kSpread, !Ar1Method(m));
  if (RobustMethod(m)) {
    // GMM is robust by its weights: the box is on and stays so.
    if (m == kGmm) SetCheck(kRobust, 1);
    EnableControl(kRobust, m != kGmm);
    robust_.EnableByCheck();
  }
  if (Ar1Method(m)) {
    const bool user = GetComboSelection(kAr1Method) == kUserRho;
    EnableControl(kRhoLabel, user);
    EnableControl(kRho, user);
  }
  if (m == kRobustRegression) {
    const bool quantile = GetComboSelection(kEstimator) == kQuantileRegression;
    EnableControl(kQuantileLabel, quantile);
    EnableControl(kQuantile, quantile);
  }
  if (m == kStepwise) {
    const int selection = GetComboSelection(kSelection);
    EnableControl(kStayLabel, selection != kForward);
    EnableControl(kStay, selection != kForward);
    EnableControl(kEnterLabel, selection != kBackward);
    EnableControl(kEnter, selection != kBackward);
  }
}

void RegressionDialogClass::ClearSettings() {
  SetComboSelection(kMethod, kLeastSquares);
  SetCheck(kRobust, 0);
  SetCheck(kShowOutput, 1);
  ClearForm();
  ClearCombo(kResiduals);
  ClearCombo(kSpread);
  instruments_.RemoveItems(1);
  SetRegressorField(kInstruments, instruments_);
  UpdateControls();
}

int RegressionDialogClass::OnControl(int control, int message, int code) {
  if (FormControl(control, message, code)) return 1;
  switch (control) {
    case kClear: ClearSettings(); break;
    case kEditInstruments: EditRegressors(kInstruments, instruments_); break;
    case kRobust:
      ToggleCheck(kRobust);
      UpdateControls();
      break;
    case kMethod:
    case kAr1Method:
    case kEstimator:
    case kSelection: UpdateControls(); break;
    case kShowOutput:
    case kShowVcv: ToggleCheck(control); break;
    default: break;
  }
  return 1;
}

int RegressionDialogClass::Validate() {
  const int m = Method();
  if (!CheckDependent() || !CheckDates() || !CheckRegressors()) return 0;
  if (UsesInstruments(m) && !ReadRegressorField(kInstruments, instruments_)) return 0;
  if (RobustMethod(m) && !robust_.Check()) return 0;
  if (!GetVariableNameField(kDefine, typeid_::kEquation, 0) || !GetNewNameField(kResiduals, 0)) return 0;
  double value = 0;
  if (Ar1Method(m)) {
    const int ar1 = GetComboSelection(kAr1Method);
    if (m == kAr1Iv && (ar1 == kMaxl || ar1 == kSearch || ar1 == kPraisWinsten)) {
      AlertHook("With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method");
      FocusControl(kAr1Method);
      return 0;
    }
    if (ar1 == kUserRho && GetRealField(kRho, &value, 1, true, -1) < 0) return 0;
  }
  if (m == kRobustRegression && GetComboSelection(kEstimator) == kQuantileRegression &&
      GetRealField(kQuantile, &value, 1, true, 0) < 0)
    return 0;
  if (m == kStepwise) {
    const int selection = GetComboSelection(kSelection);
    double enter = 0, stay = 0;
    if (selection != kForward && GetRealField(kStay, &stay, 1, true, 0) < 0) return 0;
    if (selection != kBackward && GetRealField(kEnter, &enter, 1, true, 0) < 0) return 0;
    if (selection == kStepwiseBoth && enter > stay) {
      AlertHook("Sig Level to Stay must be >= Sig Level to Enter");
      SelectFieldText(kEnter, 0, 32767);
      FocusControl(kEnter);
      return 0;
    }
  }
  return CheckExpressionField(kSmpl) && CheckExpressionField(kSpread);
}

void RegressionDialogClass::ApplyResults() {
  RegressionSettings& s = SavedRegressionSettings();
  StartWizardLists();
  const int m = Method();
  s.method = m;
  BeginInsertion();
  if (UsesInstruments(m)) {
    instruments_.AppendTextsTo(WizardParameters());
    WriteInstructionLine("INSTRUMENTS", nullptr, &WizardParameters(), 0);
    WizardOptions().Add("INST");
  }
  if (m == kGmm) WizardOptions().Add("OPTIMALWEIGHTS");
  AddFieldOption(kSmpl, "SMPL=");
  if (!Ar1Method(m)) AddFieldOption(kSpread, "SPREAD=");
  if (Ar1Method(m)) {
    s.ar1Method = GetComboSelection(kAr1Method);
    static const char* const methods[] = {"METHOD=HILU", "METHOD=CORC", "METHOD=MAXL", "METHOD=SEARCH",
                                          "METHOD=PW"};
    if (s.ar1Method == kUserRho) {
      GetRealField(kRho, &s.rho, 1, true, -1);
      AddNumberOption("RHO=%lg", s.rho);
    } else if (s.ar1Method >= kHildrethLu && s.ar1Method < kUserRho) {
      WizardOptions().Add(methods[s.ar1Method]);
    }
  }
  if (m == kRobustRegression) {
    s.estimator = GetComboSelection(kEstimator);
    if (s.estimator == kQuantileRegression) {
      GetRealField(kQuantile, &s.quantile, 1, true, 0);
      WizardOptions().Add("METHOD=QUANTILE");
      AddNumberOption("QUANTILE=%lg", s.quantile);
    }
  }
  if (m == kStepwise) {
    s.selection = GetComboSelection(kSelection);
    static const char* const selections[] = {"METHOD=STEPWISE", "METHOD=FORWARD", "METHOD=BACKWARD"};
    if (s.selection >= kStepwiseBoth && s.selection <= kBackward) WizardOptions().Add(selections[s.selection]);
    if (s.selection != kForward) {
      GetRealField(kStay, &s.stay, 1, true, 0);
      AddNumberOption("SLSTAY=%lg", s.stay);
    }
    if (s.selection != kBackward) {
      GetRealField(kEnter, &s.enter, 1, true, 0);
      AddNumberOption("SLENTER=%lg", s.enter);
    }
  }
  if (RobustMethod(m)) robust_.AddOptions(m != kGmm);
  s.showOutput = IsChecked(kShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  s.showVcv = IsChecked(kShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  AddTargetOption(kDefine, "DEFINE");
  WizardParameters().Clear();
  AddDependentAndRange(0);
  AddTargetParameter(kResiduals);
  FinishRegression(InstructionOf(m));
}

int RegressionDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kLinearRegressionHelpContext;
  *topic = "dialoglinearregressionswizard";
  return 1;
}

void RunLinearRegressionWizard(WindowHost& host) {
  RegressionDialogClass wizard(host);
  wizard.RunModal();
}
