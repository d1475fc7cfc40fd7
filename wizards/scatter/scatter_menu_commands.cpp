// The menu items that open the scatter graph wizard.

#include "gui/framework/command_ids.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/scatter/scatter_wizard.h"
#include "wizards/wizard_commands.h"

void RegisterScatterCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kScatterGraphWizard, .menu = "&Data/Graphics", .place = 402, .label = "Scatter (X-Y) Graph", .grey = kNeedsReadyInput, .run = RunWizard<RunScatterWizard>},
  });
}
