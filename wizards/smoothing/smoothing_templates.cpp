#include "wizards/smoothing/smoothing_templates.h"

#include <vector>

#include "wizards/framework/wizard_template.h"

using namespace wizardtemplate;

namespace {

// Input series (3, 4) and output series (5, 6) in the top left corner.
std::vector<platform::DialogControl> InputAndOutput() {
  return {Label(3, "Input Series", 8, 8, 70), DropDown(4, 80, 8, 100), Label(5, "Output Series", 8, 24, 70),
          EditCombo(6, 80, 24, 100)};
}

}  // namespace

platform::DialogTemplate DifferDialogTemplate() {
  std::vector<platform::DialogControl> c = InputAndOutput();
  AddSampleRange(c, 7, 200, 8);
  const std::vector<platform::DialogControl> rest = {
      Label(13, "Type", 8, 48, 70),            DropDown(14, 80, 48, 120),
      Label(15, "Regular", 8, 66, 70),         Edit(16, 80, 66, 40),
      Label(17, "Seasonal", 130, 66, 50),      Edit(18, 182, 66, 40),
      Label(19, "Fractional d", 8, 66, 70),    Edit(20, 80, 66, 40),
      Label(21, "Pad Value", 130, 66, 50),     Edit(22, 182, 66, 40),
      Label(23, "Seasonal Span", 8, 84, 70),   Edit(24, 80, 84, 40),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Differencing Data", 350, 126, std::move(c));
}

platform::DialogTemplate EquationDialogTemplate() {
  return WizardDialogTemplate(
      "Equation/FRML Creation", 330, 200,
      {Label(3, "Create", 8, 8, 80), DropDown(4, 90, 8, 150), Label(5, "Equation/FRML Name", 8, 24, 80),
       Edit(6, 90, 24, 80), Label(7, "Dependent Variable", 8, 40, 80), DropDown(8, 90, 40, 100),
       Check(9, "Identity?", 200, 40, 60), Label(10, "Residual Variance", 8, 56, 80), Edit(11, 90, 56, 60),
       Label(12, "Explanatory Variables", 8, 74, 200), MultiLineEdit(13, 8, 86, 290, 40), Button(14, "...", 302, 86, 20),
       Label(15, "Free Parameters (separated by blanks)", 8, 132, 200), Edit(16, 8, 144, 290)});
}

platform::DialogTemplate ESmoothDialogTemplate() {
  std::vector<platform::DialogControl> c = {Label(3, "Series", 8, 8, 50), DropDown(4, 60, 8, 100)};
  AddSampleRange(c, 5, 200, 8);
  const char* trend[] = {"None", "Linear", "Exponential", "Program Selected"};
  const char* seasonal[] = {"None", "Additive", "Multiplicative", "Program Selected"};
  c.push_back(Group(11, "Form for Trend", 8, 44, 90, 62));
  for (int k = 0; k < 4; ++k) c.push_back(Radio(12 + k, trend[k], 14, 56 + 12 * k, 80));
  c.push_back(Group(16, "Form for Seasonal", 104, 44, 90, 62));
  for (int k = 0; k < 4; ++k) c.push_back(Radio(17 + k, seasonal[k], 110, 56 + 12 * k, 80));
  const std::vector<platform::DialogControl> rest = {
      Label(21, "Seasonal Span", 104, 110, 60), Edit(22, 166, 110, 28),
      Group(23, "Smoothing Parameters", 200, 44, 150, 76),
      Check(24, "Estimate", 206, 56, 60), Check(25, "constrained to [0,1]", 268, 56, 80),
      Label(26, "Level", 206, 70, 40), Edit(27, 250, 70, 50),
      Label(28, "Trend", 206, 84, 40), Edit(29, 250, 84, 50),
      Label(30, "Seasonal", 206, 98, 40), Edit(31, 250, 98, 50),
      Check(32, "Use Only Start-of-Sample Data to Initialize Recursions", 8, 128, 250),
      Group(33, "Output Series (In Sample)", 8, 150, 190, 76),
      Label(34, "Smoothed Series to", 14, 162, 70), EditCombo(35, 90, 162, 100),
      Label(36, "Fitted Values to", 14, 178, 70), EditCombo(37, 90, 178, 100),
      Label(38, "Residuals to", 14, 194, 70), EditCombo(39, 90, 194, 100),
      Label(40, "Seasonal Factors to", 14, 210, 70), EditCombo(41, 90, 210, 100),
      Group(42, "Forecasts (Out of Sample)", 204, 150, 146, 46),
      Label(43, "Forecasts to", 210, 162, 64), EditCombo(44, 276, 162, 70),
      Label(45, "Steps to Forecast", 210, 178, 64), Edit(46, 276, 178, 40),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Exponential Smoothing", 360, 254, std::move(c));
}

platform::DialogTemplate FilterDialogTemplate() {
  std::vector<platform::DialogControl> c = InputAndOutput();
  AddSampleRange(c, 7, 200, 8);
  const std::vector<platform::DialogControl> rest = {
      Label(13, "Filter Type", 8, 48, 70), DropDown(14, 80, 48, 140),
      Label(15, "Width/Span", 8, 66, 70), Edit(16, 80, 66, 40),
      Label(17, "By", 130, 66, 20), Edit(18, 152, 66, 40),
      Label(19, "Tuning (Lambda)", 8, 66, 70), Edit(20, 80, 66, 60),
      Label(21, "End Point Handling", 8, 84, 70), DropDown(22, 80, 84, 140),
      Check(23, "Trend", 8, 66, 60), Check(24, "Seasonal", 80, 66, 60),
      Label(25, "Weights", 8, 66, 70), MultiLineEdit(26, 80, 66, 200, 30),
      Check(27, "Normalize to Sum=1.0", 80, 100, 100),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Filter/Smooth Data", 350, 140, std::move(c));
}
