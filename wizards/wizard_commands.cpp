#include "wizards/wizard_commands.h"

#include <vector>

#include "gui/framework/command_ids.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/data/calendar_wizard.h"
#include "wizards/data/data_wizard.h"
#include "wizards/data/zolt_data_wizard.h"
#include "wizards/functions/function_pick_dialog.h"
#include "wizards/garch/garch_multivariate_wizard.h"
#include "wizards/garch/garch_univariate_wizard.h"
#include "wizards/graph/graph_dialog.h"
#include "wizards/graph_settings/grparm_dialog.h"
#include "wizards/identifiers/identifier_pick_dialog.h"
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/pseudo_code/monte_carlo_wizard.h"
#include "wizards/pseudo_code/new_project_wizard.h"
#include "wizards/pseudo_code/rolling_wizard.h"
#include "wizards/regression/ddv_wizard.h"
#include "wizards/regression/linear_regression_wizard.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"
#include "wizards/regression_tests/regression_test_wizards.h"
#include "wizards/scatter/scatter_wizard.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"
#include "wizards/transform/transform_wizard.h"
#include "wizards/transform/x11_wizard.h"
#include "wizards/unit_root/unit_root_wizard.h"
#include "wizards/var/var_wizards.h"

namespace {

struct WizardCommand {
  int id;
  WizardRunner run;
};

// One row per menu item, grouped by family.
const std::vector<WizardCommand>& WizardCommands() {
  static const std::vector<WizardCommand> rows = {
      // Calendar, data, pseudo-code, new-project, scatter, transformation and
      // X11 wizards.
      {command::kCalendarWizard, &OpenCalendarWizard},
      {command::kDataZoltFormatWizard, &OpenZOLTDataWizard},
      {command::kDataOtherFormatsWizard, &OpenDataWizard},
      {command::kRollingAnalysis, &RunRollingWizard},
      {command::kMonteCarloLoop, &RunMCWizard},
      {command::kNewProject, &RunNewProjectWizard},
      {command::kScatterGraphWizard, &RunScatterWizard},
      {command::kTransformationsWizard, &RunTransformWizard},
      {command::kX11Wizard, &RunX11Wizard},

      // Graph, graph settings and function wizards; the identifier pickers.
      {command::kGraphSettingsWizard, &RunGRPARMWizard},
      {command::kGraphWizard, &RunGraphWizard},
      {command::kStandardFunctions, &RunFunctionPickDialog},
      {command::kStandardVariables, &RunIdentifierPickDialog},
      {command::kUserVariables, &RunUserVariablePickDialog},

      // Regression, limited dependent variable, panel, RLS, statistics and
      // covariance wizards.
      {command::kUnivariateStatisticsWizard, &RunStatsWizard},
      {command::kCovarianceMatrixWizard, &RunVCVWizard},
      {command::kLinearRegressionsWizard, &RunLinearRegressionWizard},
      {command::kLimitedDependentWizard, &RunDDVWizard},
      {command::kPanelDataWizard, &RunPRegWizard},
      {command::kRecursiveLeastSquaresWizard, &RunRLSWizard},

      // Regression tests, moving-window, nonparametric, density,
      // differencing, equation, smoothing and filter wizards.
      {command::kRegressionTestsWizard, &RunRegressionTestsWizard},
      {command::kNonparametricRegressionWizard, &RunNPRegWizard},
      {command::kDensityEstimationWizard, &RunDensityWizard},
      {command::kEquationDefinitionWizard, &RunEquationWizard},
      {command::kDifferencingWizard, &RunDifferWizard},
      {command::kFilterSmoothWizard, &RunFilterWizard},
      {command::kMovingWindowWizard, &RunMVStatsWizard},
      {command::kExponentialSmoothingWizard, &RunESmoothWizard},

      // Box-Jenkins, GARCH and unit-root wizards.
      {command::kUnitRootTestsWizard, &RunUnitRootWizard},
      {command::kUnivariateGarchWizard, &RunGarchUnivariateWizard},
      {command::kMultivariateGarchWizard, &RunGarchMultivariateWizard},
      {command::kBoxJenkinsWizard, &RunBoxJenkWizard},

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
