// The menu items that open the statistics and covariance wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/statistics/statistics_menu_commands.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"
#include "wizards/wizard_commands.h"

// Adds the two statistics wizards to the Statistics menu, at places 100 and 101. Each record joins
// an id, help topic and grey rule to the function that opens the dialog; the dialogs ask for help
// by the same ids.
void RegisterStatisticsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kUnivariateStatisticsWizard, .menu = "&Statistics", .place = 100, .label = "&Univariate Statistics", .help = "dialogunivariatestatisticswizard", .context = 3120, .grey = kNeedsReadyInput, .run = RunWizard<RunStatsWizard>},
      {.id = kCovarianceMatrixWizard, .menu = "&Statistics", .place = 101, .label = "Covariance Matrix", .help = "dialogcovariancematrixwizard", .context = 400, .grey = kNeedsReadyInput, .run = RunWizard<RunVCVWizard>},
  });
}
