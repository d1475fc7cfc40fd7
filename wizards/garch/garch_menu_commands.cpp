// The menu items that open the GARCH wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/garch/garch_menu_commands.h"
#include "wizards/garch/garch_multivariate_wizard.h"
#include "wizards/garch/garch_univariate_wizard.h"
#include "wizards/wizard_commands.h"

// Both wizards need a ready input window, and neighbouring places keep them together in the menu.
// Each has its own id because help is looked up by id: the multivariate dialog asks for
// kMultivariateGarchWizard, so its help page and context must stay on that entry.
void RegisterGarchCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kUnivariateGarchWizard, .menu = "&Time Series", .place = 200, .label = "ARCH/GARCH(Univariate)", .help = "dialoggarchunivariate", .context = 12040, .grey = kNeedsReadyInput, .run = RunWizard<RunGarchUnivariateWizard>},
      {.id = kMultivariateGarchWizard, .menu = "&Time Series", .place = 201, .label = "ARCH/GARCH(Multivariate)", .help = "dialogarchgarchwizard", .context = 50, .grey = kNeedsReadyInput, .run = RunWizard<RunGarchMultivariateWizard>},
  });
}
