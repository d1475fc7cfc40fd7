#pragma once
// The cointegration wizards of the Time Series menu: VORN (with the SOURCE
// line that loads "vorn.src" while VORN is not yet a procedure), the
// cointegration tests and the cointegration estimators. Each writes a
// procedure call with the sample range and a supplementary line of the
// endogenous variables.
#include <memory>

#include "wizards/framework/wizard_setup.h"

class WindowHost;
class WizardDialogClass;

void RunVORNWizard(WindowHost& host);
void RunCointTestWizard(WindowHost& host);
void RunCointEstimateWizard(WindowHost& host);

// The dialogs, made for the host (the benchmark opens them unmodally).
std::unique_ptr<WizardDialogClass> MakeCointEstimateDialog(WindowHost& host);
std::unique_ptr<WizardDialogClass> MakeCointTestDialog(WindowHost& host);
std::unique_ptr<WizardDialogClass> MakeVORNDialog(WindowHost& host);

// What each wizard remembers from its last OK while the program runs.
struct VORNSettings {
  int deterministic = 3;  // Restricted Trend
  int lags = 2;
};
struct CointTestSettings {
  int row = 0;            // Engle-Granger
  int deterministic = 1;  // Constant
  int lags = -1;          // blank
  int lagMethod = 0;      // Fixed
  int breakType = 0;      // Intercept Only
  double significance = 0.1;
};
struct CointEstimateSettings {
  int row = 0;            // Johansen Likelihood
  int deterministic = 1;  // Constant
  int lags = -1;          // blank
  int rank = 1;
};
inline constexpr auto& SavedVORNSettings = SavedWizardSettings<VORNSettings>;
inline constexpr auto& SavedCointTestSettings = SavedWizardSettings<CointTestSettings>;
inline constexpr auto& SavedCointEstimateSettings = SavedWizardSettings<CointEstimateSettings>;
