/*
 * Builds the layouts of the three wizard dialogs as lists of controls with fixed numbers and
 * positions. Each function starts from a titled frame, appends its controls and returns the
 * template by value. Most fields go through one helper that places a label and its field as a
 * pair, so the enums must keep each field's number directly after its label's. Controls that
 * appear only for some choices are laid out here too, in places of their own; the dialog classes
 * show or hide them later.
 */
#include "wizards/var/var_templates.h"

#include "wizards/framework/series_template.h"
#include "wizards/framework/wizard_template.h"

using platform::ControlKind;
using platform::kStyleNone;
using seriestemplate::DateFields;
using seriestemplate::Frame;
using seriestemplate::Label;
using seriestemplate::List;

namespace {

// A label and, below it, a field of that kind, numbered n and n + 1.
void VarLabelled(platform::DialogTemplate& t, int n, const char* label, ControlKind kind, int x, int y, int w) {
  // The label takes number n at y and the field n + 1 ten units lower. Lags, for instance, has its
  // label as 11 at y 138 and its edit field as 12 at y 148.
  t.controls.push_back(Label(n, label, x, y, w));
  // Any kind other than an edit field is built by List, which covers both drop-down lists and
  // combo boxes.
  t.controls.push_back(kind == ControlKind::kEdit ? wizardtemplate::Edit(n + 1, x, y + 10, w) : List(kind, n + 1, x, y + 10, w));
}

}  // namespace

platform::DialogTemplate VARDialogTemplate() {
  platform::DialogTemplate t = Frame("VAR Wizard", 370, 255);
  VarLabelled(t, kVARModelNameLabel, "Name for Model", ControlKind::kEdit, 8, 8, 100);
  t.controls.push_back(Label(kVARVariablesLabel, "Endogenous Variables", 8, 34, 150));
  // Added by hand because the helper takes no height. The field covers y 44 to 80, which leaves 6
  // units before the next label at 86.
  t.controls.push_back({ControlKind::kEdit, platform::DialogControlId(kVARVariables), "", platform::kStyleMultiLine, {8, 44, 160, 36}});
  t.controls.push_back({ControlKind::kPushButton, platform::DialogControlId(kVAREditVariables), "...", kStyleNone, {170, 44, 18, 14}});
  t.controls.push_back(Label(kVARDeterministicLabel, "Deterministic/Exogenous Variables", 8, 86, 160));
  t.controls.push_back({ControlKind::kEdit, platform::DialogControlId(kVARDeterministic), "", platform::kStyleMultiLine, {8, 96, 160, 36}});
  t.controls.push_back({ControlKind::kPushButton, platform::DialogControlId(kVAREditDeterministic), "...", kStyleNone, {170, 96, 18, 14}});
  VarLabelled(t, kVARLagsLabel, "Lags", ControlKind::kEdit, 8, 138, 100);
  VarLabelled(t, kVARActionLabel, "Action", ControlKind::kDropDownList, 8, 164, 120);
  VarLabelled(t, kVARModelTypeLabel, "Model Type", ControlKind::kDropDownList, 8, 190, 120);
  // One call covers six consecutive numbers, 17 to 22: label, note, start, spin, end and spin. The
  // setup dialog hides them as a block, so nothing else may be numbered among them.
  DateFields(t, kVARSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 200, 8);
  // The prior's controls fill the right column from here down, numbered 23 to 32 without a gap
  // because the dialog toggles most of them in a loop.
  VarLabelled(t, kVARTightnessLabel, "Overall tightness", ControlKind::kEdit, 200, 56, 100);
  VarLabelled(t, kVAROtherTightnessLabel, "Relative tightness on others", ControlKind::kEdit, 200, 82, 120);
  VarLabelled(t, kVARMeanLabel, "Mean of first own lag", ControlKind::kEdit, 200, 108, 100);
  VarLabelled(t, kVARDecayTypeLabel, "Lag Decay Type", ControlKind::kDropDownList, 200, 134, 140);
  VarLabelled(t, kVARDecayLabel, "Decay Parameter", ControlKind::kEdit, 200, 160, 100);
  return t;
}

platform::DialogTemplate VARForecastDialogTemplate() {
  platform::DialogTemplate t = Frame("Linear Systems Forecasts", 365, 175);
  VarLabelled(t, kVARForecastModelLabel, "Model", ControlKind::kDropDownList, 8, 8, 120);
  VarLabelled(t, kVARForecastActionLabel, "Action", ControlKind::kDropDownList, 8, 34, 140);
  DateFields(t, kVARForecastRangeLabel, "Forecast Start and End", "(Leave Blank for Estimation Range)", 200, 8);
  // Label, field and spin stand side by side, each starting where the last ends: 200, 240, 280.
  // The label sits 2 units lower than the field.
  t.controls.push_back(Label(kVARForecastStepsLabel, "Steps", 200, 46, 40));
  t.controls.push_back(wizardtemplate::Edit(kVARForecastSteps, 240, 44, 40));
  t.controls.push_back(wizardtemplate::Spin(kVARForecastStepsSpin, 280, 44));
  VarLabelled(t, kVARForecastCovarianceLabel, "Covariance Matrix", ControlKind::kDropDownList, 8, 60, 140);
  VarLabelled(t, kVARForecastMatrixLabel, "Input Matrix", ControlKind::kEdit, 200, 60, 120);
  // This caption and Other Series are starting texts; the dialog replaces them with the chosen
  // action's own labels.
  VarLabelled(t, kVARForecastResultLabel, "Output Series", ControlKind::kEdit, 8, 86, 120);
  VarLabelled(t, kVARForecastOtherLabel, "Other Series", ControlKind::kEdit, 200, 86, 120);
  VarLabelled(t, kVARForecastShowLabel, "Print/Show", ControlKind::kDropDownList, 8, 112, 120);
  VarLabelled(t, kVARForecastTitleLabel, "Window Title", ControlKind::kEdit, 200, 112, 140);
  return t;
}

platform::DialogTemplate UForecastDialogTemplate() {
  platform::DialogTemplate t = Frame("Univariate Forecasting/Simulation", 355, 155);
  VarLabelled(t, kUForecastEquationLabel, "Equation", ControlKind::kDropDownList, 8, 8, 120);
  VarLabelled(t, kUForecastActionLabel, "Action", ControlKind::kDropDownList, 8, 34, 140);
  // Both outputs are combo boxes here, unlike the plain edit fields of the VAR forecast dialog.
  VarLabelled(t, kUForecastOutputLabel, "Output Series", ControlKind::kComboBox, 8, 60, 120);
  VarLabelled(t, kUForecastOtherLabel, "Other Series", ControlKind::kComboBox, 200, 60, 120);
  DateFields(t, kUForecastRangeLabel, "Forecast Start and End", "(Leave Blank for Estimation Range)", 200, 8);
  t.controls.push_back(Label(kUForecastStepsLabel, "Steps", 8, 88, 40));
  t.controls.push_back(wizardtemplate::Edit(kUForecastSteps, 48, 86, 40));
  t.controls.push_back(wizardtemplate::Spin(kUForecastStepsSpin, 88, 86));
  VarLabelled(t, kUForecastShowLabel, "Print/Show", ControlKind::kDropDownList, 8, 104, 120);
  VarLabelled(t, kUForecastTitleLabel, "Window Title", ControlKind::kEdit, 200, 104, 140);
  return t;
}
