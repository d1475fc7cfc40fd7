// The menu items that open the function wizard.

#include "gui/framework/command_ids.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/functions/function_pick_dialog.h"
#include "wizards/wizard_commands.h"

void RegisterFunctionsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kStandardFunctions, .menu = "&View", .place = 300, .label = "Standard &Functions...", .grey = kNeedsReadyInput, .run = RunWizard<RunFunctionPickDialog>},
  });
}
