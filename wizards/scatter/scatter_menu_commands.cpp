// The menu items that open the scatter graph wizard.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/scatter/scatter_menu_commands.h"
#include "wizards/scatter/scatter_wizard.h"
#include "wizards/wizard_commands.h"

// Enters the wizard in the command table as one record, so its menu place, help topic, greying
// rule and launch function are all tied to one id.
void RegisterScatterCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kScatterGraphWizard, .menu = "&Data/Graphics", .place = 402, .label = "Scatter (X-Y) Graph", .help = "dialogscatterwizard", .context = 2630, .grey = kNeedsReadyInput, .run = RunWizard<RunScatterWizard>},
  });
}
