#include "wizards/garch/garch_univariate_wizard.h"

#include "gui/framework/help_contexts.h"
#include "gui/framework/string_array.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/garch/garch_templates.h"

namespace {

constexpr const char* kGarchUVHelpTopic = "dialoggarchunivariate";
// The model type that carries its own asymmetry.
constexpr int kExpAsymmetricModel = 1;
constexpr const char* kGarchModelTypeOptions[] = {nullptr, "EXP,ASYMMETRIC", "EXP"};

const GarchControls kGarchUVControls = {
    GARCHUVDialogClass::kMeanModel,      GARCHUVDialogClass::kMeanButton,
    GARCHUVDialogClass::kVarianceShift,  GARCHUVDialogClass::kVarianceButton,
    GARCHUVDialogClass::kStartSpin,      GARCHUVDialogClass::kEndSpin,
    GARCHUVDialogClass::kQ,              GARCHUVDialogClass::kQSpin,
    GARCHUVDialogClass::kP,              GARCHUVDialogClass::kPSpin,
    GARCHUVDialogClass::kIgarch,         GARCHUVDialogClass::kAsymmetric,
    GARCHUVDialogClass::kDistribution,   GARCHUVDialogClass::kShapeLabel,
    GARCHUVDialogClass::kShape,          GARCHUVDialogClass::kMethod,
    GARCHUVDialogClass::kIterations,     GARCHUVDialogClass::kPreliminaryMethod,
    GARCHUVDialogClass::kPreliminaryLabel, GARCHUVDialogClass::kPreliminaryIterations,
    GARCHUVDialogClass::kRobust,         GARCHUVDialogClass::kLags,
    GARCHUVDialogClass::kLagWindow,      GARCHUVDialogClass::kShowOutput,
    GARCHUVDialogClass::kShowVcv,
};

}  // namespace

GARCHUVDialogClass::GARCHUVDialogClass(WindowHost& host)
    : GARCHDialogClass(host, GARCHUVDialogTemplate(), kControls, kGarchUVControls) {}

GARCHUVDialogClass::~GARCHUVDialogClass() = default;

void GARCHUVDialogClass::InitDialog() {
  FillSeriesCombo(kDependent);
  InitShared();
  AddComboItems(kModelType, kGarchModelTypeChoices);
  SetComboSelection(kModelType, SavedGarchSettings().modelType);
  FillComboFromEnumerator(kResiduals, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kVariances, SeriesNameEnumerator, nullptr);
  FocusControl(kDependent);
  UpdateControls();
}

void GARCHUVDialogClass::UpdateControls() {
  UpdateShared();
  EnableControl(kIgarch, true);
}

int GARCHUVDialogClass::OnControl(int control, int message, int code) {
  if (SharedControl(control, message, code) || control == kModelType) UpdateControls();
  return 1;
}

int GARCHUVDialogClass::Validate() {
  // With no series there is no name to write.
  if (!RequireSelection(kDependent)) return 0;
  return ValidateOrders() && ValidateRegressors() && ValidateLags() && CheckDateFields(kStartSpin, kEndSpin) &&
         GetVariableNameField(kResiduals, typeid_::kSeriesReal, 0) &&
         GetVariableNameField(kVariances, typeid_::kSeriesReal, 0) && ValidateShapeAndIterations();
}

void GARCHUVDialogClass::ApplyResults() {
  StartWizardLists();
  GarchSettings& saved = SavedGarchSettings();
  AddOrderOptions();
  saved.modelType = Choice(kModelType);
  if (kGarchModelTypeOptions[saved.modelType]) WizardOptions().Add(kGarchModelTypeOptions[saved.modelType]);
  AddNameOption(kResiduals, "RESIDS");
  AddNameOption(kVariances, "HSERIES");
  AddDistributionOptions();
  saved.asymmetric = IsChecked(kAsymmetric);
  // EXP,ASYMMETRIC holds it already; a second one is refused when it runs.
  if (saved.asymmetric && saved.modelType != kExpAsymmetricModel) WizardOptions().Add("ASYMMETRIC");
  AddTailOptions();

  AddRangeFields();
  AddSelectedSeries(kDependent, 0);
  BeginInsertion();
  WriteGarchLines();
  EndInsertion();
}

int GARCHUVDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kGarchUnivariateHelpContext;
  *topic = kGarchUVHelpTopic;
  return 1;
}

void RunGarchUnivariateWizard(WindowHost& host) {
  GARCHUVDialogClass wizard(host);
  wizard.RunModal();
}
