// The menu items that open the variable pickers.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/identifiers/identifier_pick_dialog.h"
#include "wizards/identifiers/identifiers_menu_commands.h"
#include "wizards/wizard_commands.h"

// Both items share the kNeedsReadyInput grey rule. Each dialog function is a template argument of
// RunWizard, so .run gets a function made for that dialog. The second entry names no .help or
// .context, so those members keep their defaults.
void RegisterIdentifiersCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kStandardVariables, .menu = "&View", .place = 301, .label = "Standard &Variables...", .help = "dialogstandardvariableswizard", .context = 2390, .grey = kNeedsReadyInput, .run = RunWizard<RunIdentifierPickDialog>},
      {.id = kUserVariables, .menu = "&View", .place = 302, .label = "&User Variables...", .grey = kNeedsReadyInput, .run = RunWizard<RunUserVariablePickDialog>},
  });
}
