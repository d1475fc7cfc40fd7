// The menu items that open the cointegration wizards.

#include "wizards/cointegration/cointegration_menu_commands.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/wizard_commands.h"

// Adds three Time Series entries to the menu command table, tying each command id to its place,
// help topic, greying rule and the wizard it runs.
void RegisterCointegrationCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // A dialog finds its help by the same id, as VORNDialogClass does through HelpOf, so the id,
  // help and context of an entry belong together.
  commands.Add({
      {.id = kCointegrationTestWizard, .menu = "&Time Series", .place = 300, .label = "Cointegration Test", .help = "dialogwizcointegrationtestwizard", .context = 320, .grey = kNeedsReadyInput, .run = RunWizard<RunCointTestWizard>},
      {.id = kCointegrationEstimationWizard, .menu = "&Time Series", .place = 301, .label = "Cointegration Estimation", .help = "dialogcointegrationestimationwizard", .context = 12050, .grey = kNeedsReadyInput, .run = RunWizard<RunCointEstimateWizard>},
      {.id = kVornCointegrationWizard, .menu = "&Time Series", .place = 302, .label = "VORN Cointegration", .help = "dialogvornwizard", .context = 200, .grey = kNeedsReadyInput, .run = RunWizard<RunVORNWizard>},
  });
}
