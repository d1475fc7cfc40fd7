/*
 * Runs the dialog for a single dependent series and turns its fields into one GARCH instruction.
 * InitDialog fills the fields, OnControl keeps their enabled state current, Validate stops at the
 * first field that fails, and ApplyResults collects the options and writes the lines. Fields
 * common to both GARCH dialogs are handled by the base class, which finds them through
 * kGarchUVControls. The choices are kept in SavedGarchSettings for the next opening.
 */
#include "wizards/garch/garch_univariate_wizard.h"

#include "gui/framework/string_array.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/garch/garch_menu_commands.h"
#include "wizards/garch/garch_templates.h"
#include "wizards/wizard_commands.h"

namespace {

// The model type that carries its own asymmetry.
constexpr int kExpAsymmetricModel = 1;
// Indexed by the row of kGarchModelTypeChoices, so the two must keep the same order. Null, for
// Simple, writes no option.
constexpr const char* kGarchModelTypeOptions[] = {nullptr, "EXP,ASYMMETRIC", "EXP"};

// Filled by position: an entry out of place makes the base class work on the wrong control.
const GarchControls kGarchUVControls = {
    kGARCHUVMeanModel,      kGARCHUVMeanButton,
    kGARCHUVVarianceShift,  kGARCHUVVarianceButton,
    kGARCHUVStartSpin,      kGARCHUVEndSpin,
    kGARCHUVQ,              kGARCHUVQSpin,
    kGARCHUVP,              kGARCHUVPSpin,
    kGARCHUVIgarch,         kGARCHUVAsymmetric,
    kGARCHUVDistribution,   kGARCHUVShapeLabel,
    kGARCHUVShape,          kGARCHUVMethod,
    kGARCHUVIterations,     kGARCHUVPreliminaryMethod,
    kGARCHUVPreliminaryLabel, kGARCHUVPreliminaryIterations,
    kGARCHUVRobust,         kGARCHUVLags,
    kGARCHUVLagWindow,      kGARCHUVShowOutput,
    kGARCHUVShowVcv,
};

}  // namespace

GARCHUVDialogClass::GARCHUVDialogClass(WindowHost& host)
    : GARCHDialogClass(host, GARCHUVDialogTemplate(), kGARCHUVControls, kGarchUVControls) {}

GARCHUVDialogClass::~GARCHUVDialogClass() = default;

void GARCHUVDialogClass::InitDialog() {
  FillSeriesCombo(kGARCHUVDependent);
  InitShared();
  AddComboItems(kGARCHUVModelType, kGarchModelTypeChoices);
  SetComboSelection(kGARCHUVModelType, SavedGarchSettings().modelType);
  FillComboFromEnumerator(kGARCHUVResiduals, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kGARCHUVVariances, SeriesNameEnumerator, nullptr);
  FocusControl(kGARCHUVDependent);
  // Comes last because the enabled state depends on the values set above.
  UpdateControls();
}

void GARCHUVDialogClass::UpdateControls() {
  UpdateShared();
  // After UpdateShared, so that I-GARCH ends up enabled whatever the shared update did to it.
  EnableControl(kGARCHUVIgarch, true);
}

int GARCHUVDialogClass::OnControl(int control, int message, int code) {
  // SharedControl stands first so that it sees each message, even one from the model type list.
  if (SharedControl(control, message, code) || control == kGARCHUVModelType) UpdateControls();
  return 1;
}

int GARCHUVDialogClass::Validate() {
  // With no series there is no name to write.
  if (!RequireSelection(kGARCHUVDependent)) return 0;
  // The && chain ends at the first failure, so later fields are not looked at until the earlier
  // ones pass.
  return ValidateOrders() && ValidateRegressors() && ValidateLags() && CheckDateFields(kGARCHUVStartSpin, kGARCHUVEndSpin) &&
         GetVariableNameField(kGARCHUVResiduals, typeid_::kSeriesReal, 0) &&
         GetVariableNameField(kGARCHUVVariances, typeid_::kSeriesReal, 0) && ValidateShapeAndIterations();
}

void GARCHUVDialogClass::ApplyResults() {
  StartWizardLists();
  GarchSettings& saved = SavedGarchSettings();
  AddOrderOptions();
  saved.modelType = Choice(kGARCHUVModelType);
  // Row 1 adds EXP,ASYMMETRIC, row 2 adds EXP, row 0 nothing.
  if (kGarchModelTypeOptions[saved.modelType]) WizardOptions().Add(kGarchModelTypeOptions[saved.modelType]);
  AddNameOption(kGARCHUVResiduals, "RESIDS");
  AddNameOption(kGARCHUVVariances, "HSERIES");
  AddDistributionOptions();
  saved.asymmetric = IsChecked(kGARCHUVAsymmetric);
  // EXP,ASYMMETRIC holds it already; a second one is refused when it runs.
  if (saved.asymmetric && saved.modelType != kExpAsymmetricModel) WizardOptions().Add("ASYMMETRIC");
  AddTailOptions();

  AddRangeFields();
  AddSelectedSeries(kGARCHUVDependent, 0);
  // The lists must be complete by now, since the lines are written from them.
  BeginInsertion();
  WriteGarchLines();
  EndInsertion();
}

int GARCHUVDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kUnivariateGarchWizard, context, topic);
}

void RunGarchUnivariateWizard(WindowHost& host) { RunWizardDialog<GARCHUVDialogClass>(host); }
