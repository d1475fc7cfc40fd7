// The menu items that open the graph settings wizard.

#include "gui/framework/command_ids.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/graph_settings/grparm_dialog.h"
#include "wizards/wizard_commands.h"

void RegisterGraphSettingsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kGraphSettingsWizard, .menu = "&Data/Graphics", .place = 400, .label = "Graph Settings", .grey = kNeedsReadyInput, .run = RunWizard<RunGRPARMWizard>},
  });
}
