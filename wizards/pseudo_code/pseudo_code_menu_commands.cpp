// The menu items that open the new-project wizard and the pseudo-code generators.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/pseudo_code/monte_carlo_wizard.h"
#include "wizards/pseudo_code/new_project_wizard.h"
#include "wizards/pseudo_code/pseudo_code_menu_commands.h"
#include "wizards/pseudo_code/rolling_wizard.h"
#include "wizards/wizard_commands.h"

// Adds three entries in one call, each tying a command id to its menu place, help topic, greying
// rule and run function. The dialogs' GetHelpTopic methods look up their topic by the same ids.
void RegisterPseudoCodeCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // The project item makes its own window and so is offered without one; the two generators insert
  // into existing text and need a window.
  commands.Add({
      {.id = kNewProject, .menu = "&File>New", .place = 101, .label = "Project...", .help = "dialognewproject", .context = 14070, .grey = kOfferedWithoutWindows | kNeedsIdleInterpreter, .run = RunWizard<RunNewProjectWizard>},
      {.id = kMonteCarloLoop, .menu = "&Help>Pseudo-Code Generator", .place = 100, .label = "Monte Carlo/Gibbs Loop...", .help = "dialogmontecarlogibbsloop", .context = 14050, .grey = kNeedsAWindow | kNeedsReadyInput, .run = RunWizard<RunMCWizard>},
      {.id = kRollingAnalysis, .menu = "&Help>Pseudo-Code Generator", .place = 101, .label = "Rolling Analysis...", .help = "dialogrollinganalysis", .context = 14060, .grey = kNeedsAWindow | kNeedsReadyInput, .run = RunWizard<RunRollingWizard>},
  });
}
