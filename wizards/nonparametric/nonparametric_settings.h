#pragma once
// What the nonparametric regression and density wizards remember between
// openings, shared by both: a value set in one is where the other starts.
#include "core/text/na_value.h"
#include "wizards/framework/wizard_setup.h"

class WizardDialogClass;

struct NonparametricSettings {
  int kernel = 0;     // window type: 0 Epanechnikov .. 5 Parzen
  int grid = 0;       // 0 generated, 1 the values already in the series
  int gridPoints = 0;  // field blank while 0
  int graph = 0;
  double bandwidth = NAValue;  // field blank while missing
};
inline constexpr auto& SharedNonparametricSettings = SavedWizardSettings<NonparametricSettings>;

// The items of the window-type and grid-setup lists.
inline constexpr const char* kWindowTypeItems = "Epanechnikov\nTriangular\nGaussian\nLogistic\nFlat\nParzen";
inline constexpr const char* kGridSetupItems = "Generate automatically\nUse values already in series";

// Fills the window type, grid setup, bandwidth, smoothing and grid points
// from the settings (smoothing is each wizard's own).
void ShowNonparametricSettings(WizardDialogClass& d, int kernelList, int gridList, int bandwidth, int smoothing,
                               int points, double smoothingValue);
// The kernel word, then BANDWIDTH= (a bandwidth given) or SMOOTHING= (a
// smoothing other than 1), stored as they are written.
void AddKernelOptions(WizardDialogClass& d, int kernelList, int bandwidth, int smoothing, double& smoothingValue);
// GRID=INPUT, or GRID=AUTOMATIC with MAXGRID= when points are given.
void AddGridOptions(WizardDialogClass& d, int gridList, int points);
// Blank or at least 0.
int CheckOptionalNonNegative(WizardDialogClass& d, int n);
