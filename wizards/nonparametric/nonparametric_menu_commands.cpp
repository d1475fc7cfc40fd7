// The menu items that open the nonparametric, density and moving-window wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/nonparametric/nonparametric_menu_commands.h"
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/wizard_commands.h"

// Puts one item under Data/Graphics and two under Statistics, all with the same grey rule. The ids
// matter beyond the menu: each wizard's GetHelpTopic passes its id to HelpOf to find its help
// context and topic, so an entry and its dialog must use the same constant.
void RegisterNonparametricCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kMovingWindowWizard, .menu = "&Data/Graphics", .place = 205, .label = "Moving Window Statistics", .help = "dialogmovingwindowstatswizard", .context = 1910, .grey = kNeedsReadyInput, .run = RunWizard<RunMVStatsWizard>},
      {.id = kNonparametricRegressionWizard, .menu = "&Statistics", .place = 300, .label = "Nonparametric Regression", .help = "dialognpregwizard", .context = 2040, .grey = kNeedsReadyInput, .run = RunWizard<RunNPRegWizard>},
      {.id = kDensityEstimationWizard, .menu = "&Statistics", .place = 301, .label = "(Kernel) Density Estimation", .help = "dialogdensitywizard", .context = 630, .grey = kNeedsReadyInput, .run = RunWizard<RunDensityWizard>},
  });
}
