/*
 * Holds the part common to the GARCH wizards: it fills controls from the saved settings, keeps
 * dependent controls in step, validates input and turns it into instruction text. Control numbers
 * come from the GarchControls table given by the derived dialog. Validation must run before the
 * option methods, because it also reads typed regressors into the two lists. The option methods
 * store each choice back into the shared settings while adding its text, and WriteGarchLines
 * relies on the mean-model choice that AddTailOptions stored.
 */
#include "wizards/garch/garch_dialog.h"

#include <algorithm>

#include "core/text/format.h"

#include "gui/framework/string_array.h"
#include "language/values/series_value.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"

namespace {

// ITERS is written only when the count differs from this value.
constexpr int kGarchDefaultIterations = 200;
// Orders and iteration counts are written as integers: larger ones are refused.
constexpr double kGarchCountLimit = 2147483647.0;
// Distribution choices that take a shape.
bool GarchHasShape(int distribution) { return distribution == 1 || distribution == 2; }

// Each of these tables is indexed by a combo box selection, so its order must match the choices
// added in InitShared. A null entry means the choice adds no option.
constexpr const char* kGarchDistributionOptions[] = {nullptr, "DIST=T", "DIST=GED"};
constexpr const char* kGarchMethodNames[] = {nullptr, "BHHH", "SIMPLEX", "GENETIC"};
// The order differs from the main method names: BHHH is 4 here but 1 there, so the two tables
// cannot be merged.
constexpr const char* kGarchPreliminaryNames[] = {nullptr, "SIMPLEX", "GENETIC", "BFGS", "BHHH"};
constexpr const char* kGarchLagWindowOptions[] = {nullptr, "LWINDOW=NEWEY", "LWINDOW=PARZEN", "LWINDOW=QUADRATIC"};
constexpr const char* kGarchIgarchOptions[] = {nullptr, "I=DRIFT", "I=NODRIFT"};

// The number in field n, 0 when it holds none.
double GarchFieldValue(EDialog& dialog, int n) {
  // A result of 0 means a number was stored in value. Anything else is read as 0, so callers
  // cannot tell an empty field from a typed zero.
  double value = 0;
  return dialog.GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) == 0 ? value : 0;
}

}  // namespace

// The control table is kept by reference, so it must outlive the dialog.
GARCHDialogClass::GARCHDialogClass(WindowHost& host, platform::DialogTemplate dialog, int n,
                                   const GarchControls& controls)
    : RegressionWizardDialogClass(host, std::move(dialog), n), c_(controls) {}

GARCHDialogClass::~GARCHDialogClass() = default;

void GARCHDialogClass::InitShared() {
  const GarchSettings& saved = SavedGarchSettings();
  meanModel_.Clear();
  // Only the kind of mean model is saved, not its regressors. A saved kind of 2 therefore also
  // starts with just the constant.
  if (saved.meanModel != 0) {
    meanModel_.AddLag(TableSeries(0), 0);
    SetRegressorField(c_.meanModel, meanModel_);
  }
  varianceShift_.Clear();

  // Choices are added before selections are made, since a selection needs its item to exist.
  AddComboItems(c_.igarch, kGarchIgarchChoices);
  AddComboItems(c_.distribution, kGarchDistributionChoices);
  AddComboItems(c_.method, kGarchMethodChoices);
  AddComboItems(c_.preliminaryMethod, kGarchPreliminaryChoices);
  AddComboItems(c_.lagWindow, kGarchLagWindowChoices);
  SetComboSelection(c_.igarch, saved.igarch);
  SetComboSelection(c_.distribution, saved.distribution);
  SetComboSelection(c_.method, saved.method);
  SetComboSelection(c_.preliminaryMethod, saved.preliminaryMethod);
  SetComboSelection(c_.lagWindow, saved.lagWindow);
  SetCheck(c_.asymmetric, saved.asymmetric);
  SetCheck(c_.robust, saved.robust);
  SetCheck(c_.showOutput, saved.showOutput);
  SetCheck(c_.showVcv, saved.showVcv);

  SetFieldTextF(c_.q, "%d", saved.q);
  SetFieldTextF(c_.p, "%d", saved.p);
  // A saved shape of 0 stands for none, and the field is left as it is instead of showing 0.
  if (saved.shape > 0) SetFieldTextF(c_.shape, "%lg", saved.shape);
  SetFieldTextF(c_.lags, "%lg", saved.lags);
  SetFieldTextF(c_.iterations, "%d", saved.iterations);
  SetFieldTextF(c_.preliminaryIterations, "%d", saved.preliminaryIterations);

  // These inherited members take their numbers from the table because each template numbers its
  // spins differently.
  startSpin_ = c_.startSpin;
  endSpin_ = c_.endSpin;
  seriesControl_ = 0;
}

// Must run again after any choice it reads has changed. The shape field is both hidden and
// disabled, while lags and preliminary iterations stay visible but greyed.
void GARCHDialogClass::UpdateShared() {
  const bool shape = GarchHasShape(Choice(c_.distribution));
  for (const int n : {c_.shapeLabel, c_.shape}) {
    SetControlShown(n, shape);
    EnableControl(n, shape);
  }
  const bool robust = IsChecked(c_.robust) != 0;
  EnableControl(c_.lags, robust);
  EnableControl(c_.lagWindow, robust);
  const bool preliminary = Choice(c_.preliminaryMethod) != 0;
  EnableControl(c_.preliminaryLabel, preliminary);
  EnableControl(c_.preliminaryIterations, preliminary);
}

int GARCHDialogClass::SharedControl(int control, int message, int code) {
  if (message == kControlStep) {
    if (control == c_.startSpin || control == c_.endSpin) {
      SpinDateField(control, control == c_.startSpin, kRangeSample, nullptr, code);
    } else if (control == c_.qSpin) {
      // The spins stop at 1 for q and 0 for p, the same lower limits that ValidateOrders applies.
      StepIntegerField(c_.q, code, 1, kNoIntegerBound, 1);
    } else if (control == c_.pSpin) {
      StepIntegerField(c_.p, code, 0, kNoIntegerBound, 0);
    } else {
      return 0;
    }
    return 1;
  }
  if (control == c_.asymmetric || control == c_.robust || control == c_.showOutput || control == c_.showVcv) {
    ToggleCheck(control);
  } else if (control == c_.meanButton) {
    EditRegressors(c_.meanModel, meanModel_);
  } else if (control == c_.varianceButton) {
    // The combo boxes need no action of their own, but they count as handled so that the caller
    // refreshes the controls depending on them.
    EditRegressors(c_.varianceShift, varianceShift_);
  } else if (control != c_.igarch && control != c_.distribution && control != c_.method &&
             control != c_.preliminaryMethod && control != c_.lagWindow) {
    return 0;
  }
  return 1;
}

// A negative result means the field was refused. The upper limit also keeps the later conversion
// to int in range.
int GARCHDialogClass::ValidateOrders() {
  double value = 0;
  return GetRealField(c_.q, &value, kGarchCountLimit, true, 1) >= 0 &&
         GetRealField(c_.p, &value, kGarchCountLimit, false, 0) >= 0;
}

// Besides checking, this replaces both lists with what the fields now hold, so it must succeed
// before options or lines are written from them.
int GARCHDialogClass::ValidateRegressors() {
  return ReadRegressorField(c_.meanModel, meanModel_) && ReadRegressorField(c_.varianceShift, varianceShift_);
}

// Lags are checked only when robust errors are on; otherwise the field is disabled and its
// contents are ignored.
int GARCHDialogClass::ValidateLags() {
  double value = 0;
  return !IsChecked(c_.robust) || GetRealField(c_.lags, &value, kNoNumberBound, false, 0) >= 0;
}

// Fields whose choice makes them irrelevant are skipped, so stale text in a hidden shape field
// cannot block OK.
int GARCHDialogClass::ValidateShapeAndIterations() {
  double value = 0;
  if (GarchHasShape(Choice(c_.distribution)) && GetRealField(c_.shape, &value, kNoNumberBound, false, 0) < 0) return 0;
  if (GetRealField(c_.iterations, &value, kGarchCountLimit, true, 0) < 0) return 0;
  return Choice(c_.preliminaryMethod) == 0 ||
         GetRealField(c_.preliminaryIterations, &value, kGarchCountLimit, true, 0) >= 0;
}

void GARCHDialogClass::AddOrderOptions() {
  GarchSettings& saved = SavedGarchSettings();
  saved.p = static_cast<int>(GarchFieldValue(*this, c_.p));
  saved.q = static_cast<int>(GarchFieldValue(*this, c_.q));
  WizardOptions().AddFormat("P=%d", saved.p);
  WizardOptions().AddFormat("Q=%d", saved.q);
  saved.igarch = Choice(c_.igarch);
  if (kGarchIgarchOptions[saved.igarch]) WizardOptions().Add(kGarchIgarchOptions[saved.igarch]);
}

void GARCHDialogClass::AddDistributionOptions() {
  GarchSettings& saved = SavedGarchSettings();
  saved.distribution = Choice(c_.distribution);
  // A distribution without an option returns before the shape is touched, so the last saved shape
  // survives for a later run.
  if (!kGarchDistributionOptions[saved.distribution]) return;
  WizardOptions().Add(kGarchDistributionOptions[saved.distribution]);
  double shape = 0;
  // A shape of 4.5 gives "SHAPE=4.5". With no number the option is omitted and 0 is saved, which
  // leaves the field unfilled next time.
  if (GetRealField(c_.shape, &shape, kNoNumberBound, false, 0) == 0) {
    saved.shape = shape;
    char option[64];
    FormatToBuffer(option, sizeof option, "SHAPE=%lg", shape);
    WizardOptions().Add(option);
  } else {
    saved.shape = 0;
  }
}

void GARCHDialogClass::AddTailOptions() {
  StringArray& options = WizardOptions();
  GarchSettings& saved = SavedGarchSettings();
  if (varianceShift_.Count() > 0) options.Add("XREGRESSORS");
  const std::vector<RegressItemList::Record>& records = meanModel_.Records();
  // True for a single regressor that is the constant series at lag 0. Records with a negative item
  // are passed over. The constant at lag 1 fails the test and is treated as an ordinary regressor.
  const bool constantOnly = meanModel_.Count() == 1 && std::all_of(records.begin(), records.end(), [](const auto& r) {
                              return r.item < 0 || (r.series && r.series->IsConstantSeries() && r.lag == 0);
                            });
  // An empty mean model needs NOMEAN and a general one needs REGRESSORS; the constant alone adds
  // neither. The stored 2 later tells WriteGarchLines to write the list.
  if (meanModel_.Count() == 0) {
    saved.meanModel = 0;
    options.Add("NOMEAN");
  } else if (constantOnly) {
    saved.meanModel = 1;
  } else {
    saved.meanModel = 2;
    options.Add("REGRESSORS");
  }
  saved.showOutput = IsChecked(c_.showOutput);
  if (!saved.showOutput) options.Add("NOPRINT");
  saved.showVcv = IsChecked(c_.showVcv);
  if (saved.showVcv) options.Add("VCV");
  saved.robust = IsChecked(c_.robust);
  if (saved.robust) {
    options.Add("ROBUST");
    saved.lags = GarchFieldValue(*this, c_.lags);
    saved.lagWindow = Choice(c_.lagWindow);
    // The lag window is written only with positive lags: with 0 lags, ROBUST stands alone even if
    // a window is chosen.
    if (saved.lags > 0) {
      char option[64];
      FormatToBuffer(option, sizeof option, "LAGS=%lg", saved.lags);
      options.Add(option);
      if (kGarchLagWindowOptions[saved.lagWindow]) options.Add(kGarchLagWindowOptions[saved.lagWindow]);
    }
  }
  saved.method = Choice(c_.method);
  if (kGarchMethodNames[saved.method]) options.AddFormat("METHOD=%s", kGarchMethodNames[saved.method]);
  saved.iterations = static_cast<int>(GarchFieldValue(*this, c_.iterations));
  // A count of 200 adds nothing, while 500 adds "ITERS=500".
  if (saved.iterations != kGarchDefaultIterations) options.AddFormat("ITERS=%d", saved.iterations);
  saved.preliminaryMethod = Choice(c_.preliminaryMethod);
  // Without a preliminary method its iteration count is neither written nor saved, so the earlier
  // count is kept.
  if (kGarchPreliminaryNames[saved.preliminaryMethod]) {
    saved.preliminaryIterations = static_cast<int>(GarchFieldValue(*this, c_.preliminaryIterations));
    options.AddFormat("PMETHOD=%s", kGarchPreliminaryNames[saved.preliminaryMethod]);
    options.AddFormat("PITERS=%d", saved.preliminaryIterations);
  }
}

// The buffer holds 16 characters and the terminator. An empty or unusable field adds nothing, and
// the 0 lets the caller skip options that depend on the name.
int GARCHDialogClass::AddNameOption(int n, const char* key) {
  char name[17] = {};
  if (GetNameField(n, name, false) != 0) return 0;
  WizardOptions().AddFormat("%s=%s", key, name);
  return 1;
}

// The caller must have filled the parameters with the range and dependent variables first. They
// are cleared before each following line so that these do not appear again there. The mean-model
// line comes before the variance-shift line, and each appears only when its matching option,
// REGRESSORS or XREGRESSORS, was added.
void GARCHDialogClass::WriteGarchLines() {
  StringArray& parameters = WizardParameters();
  WriteInstructionLine("GARCH", &WizardOptions(), &parameters, 0);
  if (SavedGarchSettings().meanModel == 2) {
    parameters.Clear();
    meanModel_.AppendTextsTo(parameters);
    WriteInstructionLine("#", nullptr, &parameters, 0);
  }
  if (varianceShift_.Count() > 0) {
    parameters.Clear();
    varianceShift_.AppendTextsTo(parameters);
    WriteInstructionLine("#", nullptr, &parameters, 0);
  }
}
