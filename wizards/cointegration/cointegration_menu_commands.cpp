// The menu items that open the cointegration wizards.

#include "gui/framework/command_ids.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/wizard_commands.h"

void RegisterCointegrationCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kCointegrationTestWizard, .menu = "&Time Series", .place = 300, .label = "Cointegration Test", .grey = kNeedsReadyInput, .run = RunWizard<RunCointTestWizard>},
      {.id = kCointegrationEstimationWizard, .menu = "&Time Series", .place = 301, .label = "Cointegration Estimation", .grey = kNeedsReadyInput, .run = RunWizard<RunCointEstimateWizard>},
      {.id = kVornCointegrationWizard, .menu = "&Time Series", .place = 302, .label = "VORN Cointegration", .grey = kNeedsReadyInput, .run = RunWizard<RunVORNWizard>},
  });
}
