#pragma once
// The VAR wizards of the Time Series menu: the setup wizard (a SYSTEM block
// with an optional Bayesian SPECIFY, then ESTIMATE), the VAR forecast
// wizard (FORECAST, IMPULSE, ERRORS, SIMULATE or HISTORY for a model) and
// the single-equation forecast wizard (UFORECAST).
#include <memory>

#include "wizards/framework/wizard_setup.h"

class WindowHost;
class WizardDialogClass;

void RunVARWizard(WindowHost& host);
void RunVARForecastWizard(WindowHost& host);
void RunUForecastWizard(WindowHost& host);

// The dialogs, made for the host (the benchmark opens them unmodally).
std::unique_ptr<WizardDialogClass> MakeUForecastDialog(WindowHost& host);
std::unique_ptr<WizardDialogClass> MakeVARForecastDialog(WindowHost& host);
std::unique_ptr<WizardDialogClass> MakeVARDialog(WindowHost& host);

// What each wizard remembers from its last OK while the program runs.
struct VARSettings {
  int action = 0;     // Define and Estimate
  int modelType = 0;  // Standard OLS
  int decayType = 0;  // None
  double tightness = 0.15;
  double otherTightness = 1.0;
  double mean = 1.0;
  double decay = 0.5;
};
struct VARForecastSettings {
  int action = 0;      // Forecast (dynamic)
  int show = 0;        // None
  int covariance = 0;  // Matrix from Model
};
struct UForecastSettings {
  int action = 0;  // Dynamic
  int show = 0;    // None
};
inline constexpr auto& SavedVARSettings = SavedWizardSettings<VARSettings>;
inline constexpr auto& SavedVARForecastSettings = SavedWizardSettings<VARForecastSettings>;
inline constexpr auto& SavedUForecastSettings = SavedWizardSettings<UForecastSettings>;
