/*
 * Builds the layouts of the three dialogs as lists of labels, combos, edits and buttons with fixed
 * positions. The control numbers come from the enums in the header, and the dialog classes find
 * their fields by them, so a control's number and its place in the layout must be changed
 * together. AddSampleRange appends the range controls in the middle of each list, and
 * WizardDialogTemplate turns the finished list into a template with a title and size.
 */
#include "wizards/nonparametric/nonparametric_templates.h"

#include <vector>

#include "wizards/framework/wizard_template.h"

using namespace wizardtemplate;

platform::DialogTemplate MVStatsDialogTemplate() {
  std::vector<platform::DialogControl> c = {Label(kMVStatsSeriesLabel, "Input Series", 8, 8, 70), DropDown(kMVStatsSeries, 80, 8, 100)};
  const char* targets[] = {"Means", "Variances", "Minima", "Maxima", "Medians", "IQ Ranges"};
  // Labels and combos alternate in the enum, so each statistic is two numbers after the last. For
  // k = 3 the label is 11, the combo is 12 and the row is at 30 + 48 = 78, which is Maxima. The
  // order of the targets array must therefore follow the enum.
  for (int k = 0; k < 6; ++k) {
    c.push_back(Label(kMVStatsMeansLabel + 2 * k, targets[k], 8, 30 + 16 * k, 70));
    c.push_back(EditCombo(kMVStatsMeans + 2 * k, 80, 30 + 16 * k, 100));
  }
  // Only the first number is passed, but the enum sets aside six in a row for this group, 17 to
  // 22: label, note, start, spin, end, spin. The width label therefore starts at 23.
  AddSampleRange(c, kMVStatsSampleLabel, 200, 8);
  c.push_back(Label(kMVStatsWidthLabel, "Width/Span", 200, 50, 50));
  c.push_back(Edit(kMVStatsWidth, 254, 50, 40));
  c.push_back(Radio(kMVStatsLagging, "Lagging", 200, 70, 60));
  c.push_back(Radio(kMVStatsCentered, "Centered", 264, 70, 60));
  c.push_back(Label(kMVStatsEndPointsLabel, "End Point Handling", 200, 88, 120));
  c.push_back(DropDown(kMVStatsEndPoints, 200, 100, 130));
  return WizardDialogTemplate("Moving Window Statistics", 350, 150, std::move(c));
}

platform::DialogTemplate NPRegDialogTemplate() {
  std::vector<platform::DialogControl> c = {
      Label(kNPRegDependentLabel, "Dependent Variable", 8, 8, 84),      DropDown(kNPRegDependent, 94, 8, 100),
      Label(kNPRegExplanatoryLabel, "Explanatory Variable", 8, 24, 84),   DropDown(kNPRegExplanatory, 94, 24, 100),
  };
  AddSampleRange(c, kNPRegSampleLabel, 210, 8);
  // Kept apart from the first list because the range controls, 7 to 12, go in between; the
  // controls here start at 13. The window type and the fraction can both sit at height 64 because
  // NPRegDialogClass::UpdateControls shows just one of the two pairs at a time.
  const std::vector<platform::DialogControl> rest = {
      Label(kNPRegFittedLabel, "Output Series (Fitted Y)", 8, 48, 84), EditCombo(kNPRegFitted, 94, 48, 100),
      Label(kNPRegGridSeriesLabel, "Grid Series (X Values)", 8, 64, 84),   EditCombo(kNPRegGridSeries, 94, 64, 100),
      Label(kNPRegGridSetupLabel, "Grid Setup", 8, 80, 84),                DropDown(kNPRegGridSetup, 94, 80, 100),
      Label(kNPRegGridPointsLabel, "Number of Grid Points", 8, 96, 84),     Edit(kNPRegGridPoints, 94, 96, 40),
      Check(kNPRegGraph, "Create Graph", 8, 116, 80),
      Label(kNPRegMethodLabel, "Method", 210, 48, 60),                  DropDown(kNPRegMethod, 272, 48, 100),
      // The window type and the fraction share one place.
      Label(kNPRegWindowLabel, "Window Type", 210, 64, 60),             DropDown(kNPRegWindowType, 272, 64, 100),
      Label(kNPRegFractionLabel, "Fraction of Entries to Use", 210, 64, 112), Edit(kNPRegFraction, 324, 64, 50),
      Label(kNPRegSmoothingLabel, "Relative Smoothing (1=default)", 210, 80, 112), Edit(kNPRegSmoothing, 324, 80, 50),
      Label(kNPRegBandwidthLabel, "Specific Bandwidth", 210, 96, 112),      Edit(kNPRegBandwidth, 324, 96, 50),
  };
  // Appending here leaves the whole list in the order of the enum, from 3 to 31.
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Nonparametric Regression", 390, 160, std::move(c));
}

platform::DialogTemplate DensityDialogTemplate() {
  std::vector<platform::DialogControl> c = {Label(kDensitySeriesLabel, "Series", 8, 8, 80), DropDown(kDensitySeries, 90, 8, 100)};
  AddSampleRange(c, kDensitySampleLabel, 210, 8);
  // The range group takes 5 to 10, so these start at 11. There is no method list in this dialog,
  // so the window type has the row at 48 that the method has in the regression dialog, and
  // smoothing and bandwidth each sit one row higher.
  const std::vector<platform::DialogControl> rest = {
      Label(kDensityDensityLabel, "Density Estimates", 8, 48, 80),        EditCombo(kDensityDensity, 90, 48, 100),
      Label(kDensityGridSeriesLabel, "Grid Series (X Values)", 8, 64, 80),   EditCombo(kDensityGridSeries, 90, 64, 100),
      Label(kDensityGridSetupLabel, "Grid Setup", 8, 80, 80),                DropDown(kDensityGridSetup, 90, 80, 100),
      Label(kDensityGridPointsLabel, "Number of Grid Points", 8, 96, 80),     Edit(kDensityGridPoints, 90, 96, 40),
      Check(kDensityGraph, "Create Graph", 8, 116, 80),
      Label(kDensityWindowTypeLabel, "Window Type", 210, 48, 60),             DropDown(kDensityWindowType, 272, 48, 100),
      Label(kDensitySmoothingLabel, "Relative Smoothing (1=default)", 210, 64, 112), Edit(kDensitySmoothing, 324, 64, 50),
      Label(kDensityBandwidthLabel, "Specific Bandwidth", 210, 80, 112),      Edit(kDensityBandwidth, 324, 80, 50),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Kernel Density Estimation", 390, 160, std::move(c));
}
