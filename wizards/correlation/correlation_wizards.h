#pragma once
// The autocorrelation and cross-correlation wizards of the Time Series
// menu (CORRELATE with @ACF, CROSS with @CROSSCORR) and the series-creation
// wizard of the Data/Graphics menu (trend, seasonal, time-based dummy or
// random series).
#include <memory>

#include "wizards/framework/wizard_setup.h"

class WindowHost;
class WizardDialogClass;

void RunCorrsWizard(WindowHost& host);
void RunCrossWizard(WindowHost& host);
void RunCreateWizard(WindowHost& host);

// The dialogs, made for the host (the benchmark opens them unmodally).
std::unique_ptr<WizardDialogClass> MakeCorrsDialog(WindowHost& host);
std::unique_ptr<WizardDialogClass> MakeCreateDialog(WindowHost& host);
std::unique_ptr<WizardDialogClass> MakeCrossDialog(WindowHost& host);

// What each wizard remembers from its last OK while the program runs; -1
// (and -32766 for the lags) stands for a blank field.
struct CorrsSettings {
  int number = -1;
  int method = 0;  // Yule
  int qstats = 0;
  int dfc = -1;
  int graph = 0;
};
struct CrossSettings {
  int fromLag = -32766;
  int toLag = -32766;
  int centred = 1;
  int covariances = 0;
  int qstats = 0;
  int dfc = -1;
  int graph = 0;
};
struct CreateSettings {
  int as = 0;  // Trend
};
inline constexpr auto& SavedCorrsSettings = SavedWizardSettings<CorrsSettings>;
inline constexpr auto& SavedCrossSettings = SavedWizardSettings<CrossSettings>;
inline constexpr auto& SavedCreateSettings = SavedWizardSettings<CreateSettings>;
