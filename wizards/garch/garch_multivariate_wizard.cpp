/*
 * Runs the multivariate GARCH wizard: it collects dependent variables, a model type and names for
 * the results, and writes the matching instruction lines. The shared base handles orders,
 * distribution, estimation and output; this class adds the multivariate choices around it. Each
 * handled control event ends in UpdateControls, which keeps the visible controls consistent with
 * the model type. Validate rereads the typed lists, so ApplyResults can work from the stored
 * lists.
 */
#include "wizards/garch/garch_multivariate_wizard.h"

#include "core/app/window_requests.h"
#include "gui/framework/string_array.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/garch/garch_menu_commands.h"
#include "wizards/garch/garch_templates.h"
#include "wizards/wizard_commands.h"

namespace {

// Position in the standardization choices; it is the only one that adds an option.
constexpr int kEigenStandardization = 1;

// Indexed by the model type, where 0 adds no option. GarchModelHasUnivariateModels tests the same
// positions, so reordering this table means changing that test too.
constexpr const char* kGarchMultivariateOptions[] = {nullptr,       "MV=BEKK",   "MV=CC",       "MV=DCC",
                                                     "MV=ADCC",     "MV=TBEKK",  "MV=DBEKK",    "MV=CHOLESKI",
                                                     "MV=VECH",     "MV=DIAGONAL", "MV=EWMA"};
constexpr const char* kGarchVarianceOptions[] = {nullptr, "VARIANCES=VARMA", "VARIANCES=EXPONENTIAL",
                                                 "VARIANCES=SPILLOVER", "VARIANCES=KOUTMOS"};

// The values are matched to the GarchControls members by position. All are plain integers, so a
// swapped pair would compile and silently connect the wrong controls. The table has static
// lifetime because the dialog keeps only a reference to it.
const GarchControls kGarchMVControls = {
    kGARCHMVMeanModel,      kGARCHMVMeanButton,
    kGARCHMVVarianceShift,  kGARCHMVVarianceButton,
    kGARCHMVStartSpin,      kGARCHMVEndSpin,
    kGARCHMVQ,              kGARCHMVQSpin,
    kGARCHMVP,              kGARCHMVPSpin,
    kGARCHMVIgarch,         kGARCHMVAsymmetric,
    kGARCHMVDistribution,   kGARCHMVShapeLabel,
    kGARCHMVShape,          kGARCHMVMethod,
    kGARCHMVIterations,     kGARCHMVPreliminaryMethod,
    kGARCHMVPreliminaryLabel, kGARCHMVPreliminaryIterations,
    kGARCHMVRobust,         kGARCHMVLags,
    kGARCHMVLagWindow,      kGARCHMVShowOutput,
    kGARCHMVShowVcv,
};

// The type ids of the three targets: SERIES[VECTOR[REAL]],
// SERIES[SYMMETRIC[REAL]] and VECTOR[SERIES[REAL]].
int GarchTargetType(int kind, int sub) { return CurrentTypeTable().FindOrAdd(kind, sub); }

}  // namespace

// In the option table these numbers are CC (2), DCC (3), ADCC (4), CHOLESKI (7) and DIAGONAL (9).
// Others, such as BEKK (1), have no choice of univariate models.
int GarchModelHasUnivariateModels(int model) {
  return model == 2 || model == 3 || model == 4 || model == 7 || model == 9;
}

GARCHMVDialogClass::GARCHMVDialogClass(WindowHost& host)
    : GARCHDialogClass(host, GARCHMVDialogTemplate(), kGARCHMVControls, kGarchMVControls) {}

GARCHMVDialogClass::~GARCHMVDialogClass() = default;

void GARCHMVDialogClass::InitDialog() {
  // The field is written only if the series window supplied variables; otherwise it is left for
  // the user to fill.
  if (dependents_.FillFromSeriesWindow()) WriteListField(kGARCHMVDependents, dependents_);
  InitShared();
  const GarchSettings& saved = SavedGarchSettings();
  AddComboItems(kGARCHMVModelType, kGarchMultivariateChoices);
  AddComboItems(kGARCHMVUnivariateModels, kGarchUnivariateModelChoices);
  AddComboItems(kGARCHMVStandardization, kGarchStandardizationChoices);
  SetComboSelection(kGARCHMVModelType, saved.multivariateModel);
  SetComboSelection(kGARCHMVUnivariateModels, saved.univariateModels);
  SetComboSelection(kGARCHMVStandardization, saved.standardization);
  FocusControl(kGARCHMVDependents);
  // Comes last because it reads the combo boxes and check boxes that the steps above fill.
  UpdateControls();
}

void GARCHMVDialogClass::UpdateControls() {
  // Text that cannot be parsed is selected for correction, and the method returns early, leaving
  // the other controls as they were.
  if (!dependents_.ParseNames(FieldText(kGARCHMVDependents).c_str())) {
    SelectFieldText(kGARCHMVDependents, 0, 32767);
    return;
  }
  UpdateShared();
  const bool univariate = GarchModelHasUnivariateModels(Choice(kGARCHMVModelType)) != 0;
  SetControlShown(kGARCHMVUnivariateLabel, univariate);
  SetControlShown(kGARCHMVUnivariateModels, univariate);
  // Resetting the disabled box to its first choice makes AddOrderOptions write no I= option.
  // Switching from DCC to BEKK with I=DRIFT chosen therefore drops that option.
  if (!univariate) SetComboSelection(kGARCHMVIgarch, 0);
  EnableControl(kGARCHMVIgarch, univariate);
}

int GARCHMVDialogClass::OnControl(int control, int message, int code) {
  if (control == kGARCHMVDependentsButton) {
    EditVariableList(kGARCHMVDependents, dependents_);
    // SharedControl is called first in the next condition because it performs the action as well
    // as recognising the control; the refresh then sees the new state.
    UpdateControls();
  } else if (SharedControl(control, message, code) || control == kGARCHMVModelType || control == kGARCHMVUnivariateModels ||
             control == kGARCHMVStandardization) {
    UpdateControls();
  }
  return 1;
}

int GARCHMVDialogClass::Validate() {
  // The dependents are read from the field before they are counted, so the test below sees what
  // was typed, not an older list.
  if (!ValidateOrders() || !ReadVariableListField(kGARCHMVDependents, dependents_) || !ValidateRegressors()) return 0;
  if (dependents_.Count() == 0) {
    Requests().Alert("You need at least one variable");
    FocusControl(kGARCHMVDependents);
    return 0;
  }
  // Checks run left to right and stop at the first failure. Each result name is checked against
  // its own type, since the three targets are a series of vectors, a series of symmetric matrices
  // and a vector of series.
  return ValidateLags() && CheckDateFields(kGARCHMVStartSpin, kGARCHMVEndSpin) &&
         GetVariableNameField(kGARCHMVResiduals, GarchTargetType(typekind::kSeries, typeid_::kVectorReal), 0) &&
         GetVariableNameField(kGARCHMVVariances, GarchTargetType(typekind::kSeries, typeid_::kSymmetricReal), 0) &&
         GetVariableNameField(kGARCHMVStdResiduals, GarchTargetType(typekind::kVector, typeid_::kSeriesReal), 0) &&
         ValidateShapeAndIterations();
}

void GARCHMVDialogClass::ApplyResults() {
  // The lists are started before any option or parameter is added to them.
  StartWizardLists();
  GarchSettings& saved = SavedGarchSettings();
  AddOrderOptions();
  saved.multivariateModel = Choice(kGARCHMVModelType);
  if (kGarchMultivariateOptions[saved.multivariateModel])
    WizardOptions().Add(kGarchMultivariateOptions[saved.multivariateModel]);
  // For models without univariate models the saved choice is left alone, so it returns when such a
  // model is next used.
  if (GarchModelHasUnivariateModels(saved.multivariateModel)) {
    saved.univariateModels = Choice(kGARCHMVUnivariateModels);
    if (const char* option = kGarchVarianceOptions[saved.univariateModels]) WizardOptions().Add(option);
  }
  AddDistributionOptions();
  saved.asymmetric = IsChecked(kGARCHMVAsymmetric);
  if (saved.asymmetric) WizardOptions().Add("ASYMMETRIC");
  AddNameOption(kGARCHMVResiduals, "RVECTORS");
  AddNameOption(kGARCHMVVariances, "HMATRICES");
  // The standardization matters only when standardized residuals are stored, so without a name it
  // is neither saved nor written.
  if (AddNameOption(kGARCHMVStdResiduals, "STDRESIDS")) {
    saved.standardization = Choice(kGARCHMVStandardization);
    if (saved.standardization == kEigenStandardization) WizardOptions().Add("FACTORBY=EIGEN");
  }
  AddTailOptions();

  // The range goes in ahead of the dependent names, and WriteGarchLines puts both on the GARCH
  // line. This must come before that call, which clears the parameters for its later lines.
  AddRangeFields();
  dependents_.AppendNamesTo(WizardParameters());
  BeginInsertion();
  WriteGarchLines();
  dependents_.Remember();
  EndInsertion();
}

// Help comes from the menu command's entry, so the dialog and its menu item lead to the same page.
int GARCHMVDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kMultivariateGarchWizard, context, topic);
}

void RunGarchMultivariateWizard(WindowHost& host) { RunWizardDialog<GARCHMVDialogClass>(host); }
