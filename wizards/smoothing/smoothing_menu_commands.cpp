// The menu items that open the differencing, filter, smoothing and equation wizards.

#include "gui/framework/command_ids.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/wizard_commands.h"

void RegisterSmoothingCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kDifferencingWizard, .menu = "&Data/Graphics", .place = 203, .label = "Differencing", .grey = kNeedsReadyInput, .run = RunWizard<RunDifferWizard>},
      {.id = kFilterSmoothWizard, .menu = "&Data/Graphics", .place = 204, .label = "Filter/Smooth", .grey = kNeedsReadyInput, .run = RunWizard<RunFilterWizard>},
      {.id = kEquationDefinitionWizard, .menu = "&Statistics", .place = 400, .label = "Equation/FRML Definition", .grey = kNeedsReadyInput, .run = RunWizard<RunEquationWizard>},
      {.id = kExponentialSmoothingWizard, .menu = "&Time Series", .place = 203, .label = "Exponential Smoothing", .grey = kNeedsReadyInput, .run = RunWizard<RunESmoothWizard>},
  });
}
