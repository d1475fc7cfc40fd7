#include "wizards/nonparametric/nonparametric_templates.h"

#include <vector>

#include "wizards/framework/wizard_template.h"

using namespace wizardtemplate;

platform::DialogTemplate MVStatsDialogTemplate() {
  std::vector<platform::DialogControl> c = {Label(3, "Input Series", 8, 8, 70), DropDown(4, 80, 8, 100)};
  const char* targets[] = {"Means", "Variances", "Minima", "Maxima", "Medians", "IQ Ranges"};
  for (int k = 0; k < 6; ++k) {
    c.push_back(Label(5 + 2 * k, targets[k], 8, 30 + 16 * k, 70));
    c.push_back(EditCombo(6 + 2 * k, 80, 30 + 16 * k, 100));
  }
  AddSampleRange(c, 17, 200, 8);
  c.push_back(Label(23, "Width/Span", 200, 50, 50));
  c.push_back(Edit(24, 254, 50, 40));
  c.push_back(Radio(25, "Lagging", 200, 70, 60));
  c.push_back(Radio(26, "Centered", 264, 70, 60));
  c.push_back(Label(27, "End Point Handling", 200, 88, 120));
  c.push_back(DropDown(28, 200, 100, 130));
  return WizardDialogTemplate("Moving Window Statistics", 350, 150, std::move(c));
}

platform::DialogTemplate NPRegDialogTemplate() {
  std::vector<platform::DialogControl> c = {
      Label(3, "Dependent Variable", 8, 8, 84),      DropDown(4, 94, 8, 100),
      Label(5, "Explanatory Variable", 8, 24, 84),   DropDown(6, 94, 24, 100),
  };
  AddSampleRange(c, 7, 210, 8);
  const std::vector<platform::DialogControl> rest = {
      Label(13, "Output Series (Fitted Y)", 8, 48, 84), EditCombo(14, 94, 48, 100),
      Label(15, "Grid Series (X Values)", 8, 64, 84),   EditCombo(16, 94, 64, 100),
      Label(17, "Grid Setup", 8, 80, 84),                DropDown(18, 94, 80, 100),
      Label(19, "Number of Grid Points", 8, 96, 84),     Edit(20, 94, 96, 40),
      Check(21, "Create Graph", 8, 116, 80),
      Label(22, "Method", 210, 48, 60),                  DropDown(23, 272, 48, 100),
      // The window type and the fraction share one place.
      Label(24, "Window Type", 210, 64, 60),             DropDown(25, 272, 64, 100),
      Label(26, "Fraction of Entries to Use", 210, 64, 112), Edit(27, 324, 64, 50),
      Label(28, "Relative Smoothing (1=default)", 210, 80, 112), Edit(29, 324, 80, 50),
      Label(30, "Specific Bandwidth", 210, 96, 112),      Edit(31, 324, 96, 50),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Nonparametric Regression", 390, 160, std::move(c));
}

platform::DialogTemplate DensityDialogTemplate() {
  std::vector<platform::DialogControl> c = {Label(3, "Series", 8, 8, 80), DropDown(4, 90, 8, 100)};
  AddSampleRange(c, 5, 210, 8);
  const std::vector<platform::DialogControl> rest = {
      Label(11, "Density Estimates", 8, 48, 80),        EditCombo(12, 90, 48, 100),
      Label(13, "Grid Series (X Values)", 8, 64, 80),   EditCombo(14, 90, 64, 100),
      Label(15, "Grid Setup", 8, 80, 80),                DropDown(16, 90, 80, 100),
      Label(17, "Number of Grid Points", 8, 96, 80),     Edit(18, 90, 96, 40),
      Check(19, "Create Graph", 8, 116, 80),
      Label(20, "Window Type", 210, 48, 60),             DropDown(21, 272, 48, 100),
      Label(22, "Relative Smoothing (1=default)", 210, 64, 112), Edit(23, 324, 64, 50),
      Label(24, "Specific Bandwidth", 210, 80, 112),      Edit(25, 324, 80, 50),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Kernel Density Estimation", 390, 160, std::move(c));
}
