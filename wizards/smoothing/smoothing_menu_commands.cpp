// The menu items that open the differencing, filter, smoothing and equation wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/wizard_commands.h"

// Adds the four smoothing wizards to the menus. Each entry ties a command id to its menu position,
// help topic and the function that opens the dialog. The dialogs ask for their help by the same
// ids, so an id must agree in both places.
void RegisterSmoothingCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // Place numbers can repeat across menus, as 203 does here. RunWizard takes the opening function
  // as a template argument, so each entry gets its own instance.
  commands.Add({
      {.id = kDifferencingWizard, .menu = "&Data/Graphics", .place = 203, .label = "Differencing", .help = "dialogdifferencewizard", .context = 660, .grey = kNeedsReadyInput, .run = RunWizard<RunDifferWizard>},
      {.id = kFilterSmoothWizard, .menu = "&Data/Graphics", .place = 204, .label = "Filter/Smooth", .help = "dialogfiltersmoothwizard", .context = 1120, .grey = kNeedsReadyInput, .run = RunWizard<RunFilterWizard>},
      {.id = kEquationDefinitionWizard, .menu = "&Statistics", .place = 400, .label = "Equation/FRML Definition", .help = "dialogequationfrmlwizard", .context = 910, .grey = kNeedsReadyInput, .run = RunWizard<RunEquationWizard>},
      {.id = kExponentialSmoothingWizard, .menu = "&Time Series", .place = 203, .label = "Exponential Smoothing", .help = "dialogexpsmoothingwizard", .context = 1030, .grey = kNeedsReadyInput, .run = RunWizard<RunESmoothWizard>},
  });
}
