#include "wizards/wizard_commands.h"

#include <vector>

#include "gui/command_ids.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/garch/garch_multivariate_wizard.h"
#include "wizards/garch/garch_univariate_wizard.h"
#include "wizards/unit_root/unit_root_wizard.h"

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
      {command::kUnitRootTestsWizard, &RunUnitRootWizard},
      {command::kUnivariateGarchWizard, &RunGarchUnivariateWizard},
      {command::kMultivariateGarchWizard, &RunGarchMultivariateWizard},
      {command::kBoxJenkinsWizard, &RunBoxJenkWizard},

      // Cointegration, correlation, series-creation, VAR and forecast
      // wizards.
  };
  return rows;
}

}  // namespace

WizardRunner FindWizardCommand(int id) {
  for (const WizardCommand& row : WizardCommands())
    if (row.id == id) return row.run;
  return nullptr;
}
