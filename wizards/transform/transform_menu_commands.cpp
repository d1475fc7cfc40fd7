// The menu items that open the transformation and X11 wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/transform/transform_menu_commands.h"
#include "wizards/transform/transform_wizard.h"
#include "wizards/transform/x11_wizard.h"
#include "wizards/wizard_commands.h"

// Adds the transformation and X11 wizards to the Data/Graphics menu, at places 202 and 300. The
// ids also serve the dialogs' help lookup, so an entry's help topic and context are set here and
// not in the dialog.
void RegisterTransformCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kTransformationsWizard, .menu = "&Data/Graphics", .place = 202, .label = "Transformations", .help = "dialogtransformationwizard", .context = 3040, .grey = kNeedsReadyInput, .run = RunWizard<RunTransformWizard>},
      {.id = kX11Wizard, .menu = "&Data/Graphics", .place = 300, .label = "X11", .help = "dialogx11wizard", .context = 3320, .grey = kNeedsReadyInput, .run = RunWizard<RunX11Wizard>},
  });
}
