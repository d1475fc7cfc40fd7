// The menu items that open the function wizard.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/functions/function_pick_dialog.h"
#include "wizards/functions/functions_menu_commands.h"
#include "wizards/wizard_commands.h"

// The lookup dialog asks for its help by this same id, so the id, help page and context must stay
// matched to that dialog.
void RegisterFunctionsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kStandardFunctions, .menu = "&View", .place = 300, .label = "Standard &Functions...", .help = "dialogfunctionlookupwizard", .context = 1240, .grey = kNeedsReadyInput, .run = RunWizard<RunFunctionPickDialog>},
  });
}
