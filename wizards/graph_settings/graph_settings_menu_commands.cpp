// The menu items that open the graph settings wizard.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/graph_settings/graph_settings_menu_commands.h"
#include "wizards/graph_settings/grparm_dialog.h"
#include "wizards/wizard_commands.h"

// GRPARMDialogClass::GetHelpTopic asks for its help by this same id, kGraphSettingsWizard, so the
// entry and the dialog have to keep using one id.
void RegisterGraphSettingsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kGraphSettingsWizard, .menu = "&Data/Graphics", .place = 400, .label = "Graph Settings", .help = "dialoggrparmwizard", .context = 1380, .grey = kNeedsReadyInput, .run = RunWizard<RunGRPARMWizard>},
  });
}
