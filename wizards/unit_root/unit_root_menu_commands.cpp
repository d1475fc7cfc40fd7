// The menu items that open the unit root wizard.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/unit_root/unit_root_menu_commands.h"
#include "wizards/unit_root/unit_root_wizard.h"
#include "wizards/wizard_commands.h"

// Registers one menu item with the Time Series menu, greyed by the kNeedsReadyInput rule, whose
// run action opens the wizard. The dialog finds its help through the same id.
void RegisterUnitRootCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kUnitRootTestsWizard, .menu = "&Time Series", .place = 102, .label = "Unit Root Tests", .help = "dialogunitrootswizard", .context = 3110, .grey = kNeedsReadyInput, .run = RunWizard<RunUnitRootWizard>},
  });
}
