#include "wizards/garch/garch_multivariate_wizard.h"

#include "core/app/framework_hooks.h"
#include "gui/framework/help_contexts.h"
#include "gui/framework/string_array.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/garch/garch_templates.h"

namespace {

constexpr const char* kGarchMVHelpTopic = "dialogarchgarchwizard";
constexpr int kEigenStandardization = 1;

constexpr const char* kGarchMultivariateOptions[] = {nullptr,       "MV=BEKK",   "MV=CC",       "MV=DCC",
                                                     "MV=ADCC",     "MV=TBEKK",  "MV=DBEKK",    "MV=CHOLESKI",
                                                     "MV=VECH",     "MV=DIAGONAL", "MV=EWMA"};
constexpr const char* kGarchVarianceOptions[] = {nullptr, "VARIANCES=VARMA", "VARIANCES=EXPONENTIAL",
                                                 "VARIANCES=SPILLOVER", "VARIANCES=KOUTMOS"};

const GarchControls kGarchMVControls = {
    GARCHMVDialogClass::kMeanModel,      GARCHMVDialogClass::kMeanButton,
    GARCHMVDialogClass::kVarianceShift,  GARCHMVDialogClass::kVarianceButton,
    GARCHMVDialogClass::kStartSpin,      GARCHMVDialogClass::kEndSpin,
    GARCHMVDialogClass::kQ,              GARCHMVDialogClass::kQSpin,
    GARCHMVDialogClass::kP,              GARCHMVDialogClass::kPSpin,
    GARCHMVDialogClass::kIgarch,         GARCHMVDialogClass::kAsymmetric,
    GARCHMVDialogClass::kDistribution,   GARCHMVDialogClass::kShapeLabel,
    GARCHMVDialogClass::kShape,          GARCHMVDialogClass::kMethod,
    GARCHMVDialogClass::kIterations,     GARCHMVDialogClass::kPreliminaryMethod,
    GARCHMVDialogClass::kPreliminaryLabel, GARCHMVDialogClass::kPreliminaryIterations,
    GARCHMVDialogClass::kRobust,         GARCHMVDialogClass::kLags,
    GARCHMVDialogClass::kLagWindow,      GARCHMVDialogClass::kShowOutput,
    GARCHMVDialogClass::kShowVcv,
};

// The type ids of the three targets: SERIES[VECTOR[REAL]],
// SERIES[SYMMETRIC[REAL]] and VECTOR[SERIES[REAL]].
int GarchTargetType(int kind, int sub) { return CurrentTypeTable().FindOrAdd(kind, sub); }

}  // namespace

int GarchModelHasUnivariateModels(int model) {
  return model == 2 || model == 3 || model == 4 || model == 7 || model == 9;
}

GARCHMVDialogClass::GARCHMVDialogClass(WindowHost& host)
    : GARCHDialogClass(host, GARCHMVDialogTemplate(), kControls, kGarchMVControls) {}

GARCHMVDialogClass::~GARCHMVDialogClass() = default;

void GARCHMVDialogClass::InitDialog() {
  if (dependents_.FillFromSeriesWindow()) WriteListField(kDependents, dependents_);
  InitShared();
  const GarchSettings& saved = SavedGarchSettings();
  AddComboItems(kModelType, kGarchMultivariateChoices);
  AddComboItems(kUnivariateModels, kGarchUnivariateModelChoices);
  AddComboItems(kStandardization, kGarchStandardizationChoices);
  SetComboSelection(kModelType, saved.multivariateModel);
  SetComboSelection(kUnivariateModels, saved.univariateModels);
  SetComboSelection(kStandardization, saved.standardization);
  FocusControl(kDependents);
  UpdateControls();
}

void GARCHMVDialogClass::UpdateControls() {
  if (!dependents_.ParseNames(FieldText(kDependents).c_str())) {
    SelectFieldText(kDependents, 0, 32767);
    return;
  }
  UpdateShared();
  const bool univariate = GarchModelHasUnivariateModels(Choice(kModelType)) != 0;
  SetControlShown(kUnivariateLabel, univariate);
  SetControlShown(kUnivariateModels, univariate);
  if (!univariate) SetComboSelection(kIgarch, 0);
  EnableControl(kIgarch, univariate);
}

int GARCHMVDialogClass::OnControl(int control, int message, int code) {
  if (control == kDependentsButton) {
    EditVariableList(kDependents, dependents_);
    UpdateControls();
  } else if (SharedControl(control, message, code) || control == kModelType || control == kUnivariateModels ||
             control == kStandardization) {
    UpdateControls();
  }
  return 1;
}

int GARCHMVDialogClass::Validate() {
  if (!ValidateOrders() || !ReadVariableListField(kDependents, dependents_) || !ValidateRegressors()) return 0;
  if (dependents_.Count() == 0) {
    AlertHook("You need at least one variable");
    FocusControl(kDependents);
    return 0;
  }
  return ValidateLags() && CheckDateFields(kStartSpin, kEndSpin) &&
         GetVariableNameField(kResiduals, GarchTargetType(typekind::kSeries, typeid_::kVectorReal), 0) &&
         GetVariableNameField(kVariances, GarchTargetType(typekind::kSeries, typeid_::kSymmetricReal), 0) &&
         GetVariableNameField(kStdResiduals, GarchTargetType(typekind::kVector, typeid_::kSeriesReal), 0) &&
         ValidateShapeAndIterations();
}

void GARCHMVDialogClass::ApplyResults() {
  StartWizardLists();
  GarchSettings& saved = SavedGarchSettings();
  AddOrderOptions();
  saved.multivariateModel = Choice(kModelType);
  if (kGarchMultivariateOptions[saved.multivariateModel])
    WizardOptions().Add(kGarchMultivariateOptions[saved.multivariateModel]);
  if (GarchModelHasUnivariateModels(saved.multivariateModel)) {
    saved.univariateModels = Choice(kUnivariateModels);
    if (const char* option = kGarchVarianceOptions[saved.univariateModels]) WizardOptions().Add(option);
  }
  AddDistributionOptions();
  saved.asymmetric = IsChecked(kAsymmetric);
  if (saved.asymmetric) WizardOptions().Add("ASYMMETRIC");
  AddNameOption(kResiduals, "RVECTORS");
  AddNameOption(kVariances, "HMATRICES");
  if (AddNameOption(kStdResiduals, "STDRESIDS")) {
    saved.standardization = Choice(kStandardization);
    if (saved.standardization == kEigenStandardization) WizardOptions().Add("FACTORBY=EIGEN");
  }
  AddTailOptions();

  AddRangeFields();
  dependents_.AppendNamesTo(WizardParameters());
  BeginInsertion();
  WriteGarchLines();
  dependents_.Remember();
  EndInsertion();
}

int GARCHMVDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kGarchMultivariateHelpContext;
  *topic = kGarchMVHelpTopic;
  return 1;
}

void RunGarchMultivariateWizard(WindowHost& host) {
  GARCHMVDialogClass wizard(host);
  wizard.RunModal();
}
