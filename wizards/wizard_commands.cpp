#include "wizards/wizard_commands.h"

#include <vector>

#include "gui/command_ids.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/var/var_wizards.h"

namespace {

struct WizardCommand {
  int id;
  WizardRunner run;
};

// One row per menu item, grouped by family.
const std::vector<WizardCommand>& WizardCommands() {
  static const std::vector<WizardCommand> rows = {
      // Calendar, data, pseudo-code, scatter, transformation and X11 wizards.

      // Graph, graph settings and function wizards; the identifier pickers.

      // Regression, limited dependent variable, panel, RLS, statistics and
      // covariance wizards.

      // Regression tests, moving-window, nonparametric, density,
      // differencing, equation, smoothing and filter wizards.

      // Box-Jenkins, GARCH and unit-root wizards.

      // Cointegration, correlation, series-creation, VAR and forecast
      // wizards.
      {command::kTrendSeasonalsWizard, &RunCreateWizard},
      {command::kAutocorrelationsWizard, &RunCorrsWizard},
      {command::kCrossCorrelationsWizard, &RunCrossWizard},
      {command::kVarSetupWizard, &RunVARWizard},
      {command::kVarForecastWizard, &RunVARForecastWizard},
      {command::kVornCointegrationWizard, &RunVORNWizard},
      {command::kSingleEquationForecastWizard, &RunUForecastWizard},
      {command::kCointegrationTestWizard, &RunCointTestWizard},
      {command::kCointegrationEstimationWizard, &RunCointEstimateWizard},
  };
  return rows;
}

}  // namespace

WizardRunner FindWizardCommand(int id) {
  for (const WizardCommand& row : WizardCommands())
    if (row.id == id) return row.run;
  return nullptr;
}
