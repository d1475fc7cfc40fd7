/*
 * Builds the templates of three restriction dialogs. The chooser is laid out at run time from the
 * system's text measurer and resolution, while the two others share one fixed layout and differ in
 * title, label and the kind of their main control. The control numbers must agree with the
 * header's enums.
 */
#include "wizards/regression_tests/regression_test_templates.h"

#include "gui/framework/dialog_template_builder.h"
#include "platform/window_system.h"
#include "wizards/framework/wizard_template.h"

namespace {

// "Select Regressors to test" or "Set Restrictions" over the list or
// table, then the title.
platform::DialogTemplate RestrictionListTemplate(const char* title, const char* label, platform::ControlKind kind) {
  using namespace wizardtemplate;
  return WizardDialogTemplate(
      title, 280, 210,
      {Label(kRestrictionItemsLabel, label, 8, 6, 200),
       {kind, platform::DialogControlId(kRestrictionItems), "", platform::kStyleVScroll | platform::kStyleHScroll, {8, 18, 264, 140}},
       Label(kRestrictionTitleLabel, "Optional Title", 8, 164, 60), Edit(kRestrictionTitle, 70, 164, 202)});
}

}  // namespace

platform::DialogTemplate RestrictionChooserTemplate(platform::WindowSystem& system) {
  DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
  // AddControl is given no numbers, so the order of these calls has to match
  // RestrictionChooserControl: the two buttons, the question as 3, then the radio buttons as 4 to
  // 6.
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
  b.AddControl(TemplateControlType::kStaticText, 0, 0, "What type of restriction?");
  for (const char* kind : {"Exclusion Restrictions", "Other Constant Restrictions", "General Linear Restrictions"})
    b.AddControl(TemplateControlType::kRadioButton, 0, 0, kind);
  constexpr const char* kCaption = "Regression Restrictions";
  b.Layout(kCaption);
  return b.BuildTemplate(kCaption);
}

platform::DialogTemplate ExclusionDialogTemplate() {
  return RestrictionListTemplate("Exclusion Test", "Select Regressors to test", platform::ControlKind::kDialogList);
}

platform::DialogTemplate ConstantDialogTemplate() {
  return RestrictionListTemplate("General Restrictions", "Set Restrictions", platform::ControlKind::kDialogTable);
}
