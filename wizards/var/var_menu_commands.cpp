// The menu items that open the VAR and forecast wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/var/var_menu_commands.h"
#include "wizards/var/var_wizards.h"
#include "wizards/wizard_commands.h"

// Adds three items to the Time Series menu, each greyed under the same ready-input condition and
// tied to its wizard's Run function through RunWizard.
void RegisterVarCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // The VAR dialogs ask for their help by these same ids, so an id must stay the same here and in
  // GetHelpTopic.
  commands.Add({
      {.id = kVarSetupWizard, .menu = "&Time Series", .place = 204, .label = "VAR (Setup/Estimate)", .help = "dialogvarsetupwizard", .context = 3200, .grey = kNeedsReadyInput, .run = RunWizard<RunVARWizard>},
      {.id = kVarForecastWizard, .menu = "&Time Series", .place = 205, .label = "VAR (Forecast/Analyze)", .help = "dialogvarforecastwizard", .context = 3180, .grey = kNeedsReadyInput, .run = RunWizard<RunVARForecastWizard>},
      {.id = kSingleEquationForecastWizard, .menu = "&Time Series", .place = 400, .label = "Single-Equation Forecasts", .help = "dialogsingleequationwizard", .context = 2770, .grey = kNeedsReadyInput, .run = RunWizard<RunUForecastWizard>},
  });
}
