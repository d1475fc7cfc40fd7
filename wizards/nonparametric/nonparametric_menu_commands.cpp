// The menu items that open the nonparametric, density and moving-window wizards.

#include "gui/framework/command_ids.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/wizard_commands.h"

void RegisterNonparametricCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kMovingWindowWizard, .menu = "&Data/Graphics", .place = 205, .label = "Moving Window Statistics", .grey = kNeedsReadyInput, .run = RunWizard<RunMVStatsWizard>},
      {.id = kNonparametricRegressionWizard, .menu = "&Statistics", .place = 300, .label = "Nonparametric Regression", .grey = kNeedsReadyInput, .run = RunWizard<RunNPRegWizard>},
      {.id = kDensityEstimationWizard, .menu = "&Statistics", .place = 301, .label = "(Kernel) Density Estimation", .grey = kNeedsReadyInput, .run = RunWizard<RunDensityWizard>},
  });
}
